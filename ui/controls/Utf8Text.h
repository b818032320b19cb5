#pragma once

#include <QString>

#include <string_view>

// The core speaks UTF-8, Qt UTF-16.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
