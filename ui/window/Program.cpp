/*
 * Prepares what surrounds the window, before and just after it appears. While the application
 * connects to its display, a message handler stands in that turns a fatal toolkit message into one
 * line and exit status 1 and holds other messages for later. Direction, font and style are set for
 * the whole application, while the translation and the drawn icon wait for the window's first
 * paint, which an event filter catches.
 */
#include "window/Program.h"

#include "window/FormFont.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Buttons of dialogs carry no icons: the window's own buttons have none.
class ProgramStyle : public QProxyStyle {
public:
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The guard shares this state with the plain function it installs, which can capture nothing, so
// two guards must not live at once.
QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void GuardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "pontmatrix: a kijelző nem érhető el%s, ezért az ablak nem jelenhet meg.\n",
            display.isEmpty() ? "" : qPrintable(QStringLiteral(" (DISPLAY=%1)").arg(QString::fromLocal8Bit(display))));
        // Not exit(): the half-made application must not be torn down.
        std::_Exit(1);
    }
    Q_UNUSED(context);
    // The context holds bare pointers that may not outlive this call, so just the type and the
    // text are kept.
    heldMessages.push_back({type, message});
}

// The geometry of packaging/pontmatrix.svg, on a 64-unit square.
constexpr const char* IconRows[] = {"11110", "10001", "10001", "11110", "10000", "10000", "10000"};

QPixmap IconPicture(int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on a unit is a 64th of the side: at 16 pixels, a quarter of a pixel.
    painter.scale(side / 64.0, side / 64.0);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0x1C, 0x1C, 0x1C));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 5; ++c) {
            const bool lit = IconRows[r][c] == '1';
            painter.setPen(QPen(lit ? QColor(0x00, 0xA0, 0x00) : QColor(0x80, 0x80, 0x80), 0.8));
            painter.setBrush(lit ? QColor(0x00, 0xFF, 0x00) : QColor(0x2E, 0x2E, 0x2E));
            // Centres run from (20, 14) to (44, 50), which puts the matrix's middle at (32, 32); a
            // radius of 2.5 at a pitch of 6 leaves 1 unit between neighbours.
            painter.drawEllipse(QPointF(20 + 6 * c, 14 + 6 * r), 2.5, 2.5);
        }
    }
    return picture;
}

// Runs once what is to follow the window's first paint, then goes.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, std::function<void()> then)
        : QObject(&window)
        , m_then(std::move(then))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so that later paints can't queue m_then again.
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_then();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // The paint goes on to the window, which this filter runs ahead of.
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

bool Program::CanShowWindows(QString& reason)
{
    // An unset variable counts as empty. One that is filled is enough, and no connection is tried
    // here.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    reason = QStringLiteral("pontmatrix: nincs kijelző, amelyen az ablak megjelenhetne (sem a DISPLAY, sem a "
                            "WAYLAND_DISPLAY nincs beállítva).");
    return false;
}

Program::StartGuard::StartGuard()
{
    previousHandler = qInstallMessageHandler(GuardHandler);
}

Program::StartGuard::~StartGuard()
{
    // The old handler goes back first, so that a message logged during the replay is not added to
    // the vector being walked.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages)
        previousHandler(held.type, QMessageLogContext(), held.text);
    heldMessages.clear();
}

void Program::SetUp(QApplication& application)
{
    Q_UNUSED(application);
    // Set, not left to the translator installed later, which may carry a
    // direction of its own.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    QApplication::setFont(FormFont(screen != nullptr ? screen->devicePixelRatio() : 1.0));
    QApplication::setStyle(new ProgramStyle);
}

void Program::AfterFirstFrame(QWidget& window)
{
    // Queued from the first paint, so that it runs after the flush that
    // puts the frame on the screen.
    auto* firstPaint = new FirstPaint(window, [] {
        // Owned by the application, as an installed translator has to outlive the window that
        // caused its loading.
        auto* translator = new QTranslator(qApp);
        if (translator->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"),
                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        QApplication::setWindowIcon(Icon());
    });
    Q_UNUSED(firstPaint);
}

QIcon Program::Icon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(IconPicture(side));
    return icon;
}
