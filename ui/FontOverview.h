#pragma once

#include <QWidget>

class FontModel;
class QLineEdit;
class QListView;
class QPushButton;

// A window over the whole font of the output: every character as a small
// picture with its name, in output order, marked when it fails a check; a
// sample text drawn with the characters named after its letters. Choosing a
// character (double-click or Enter) is reported with its record line.
class FontOverview : public QWidget {
    Q_OBJECT

public:
    explicit FontOverview(FontModel& model, QWidget* parent = nullptr);

    QLineEdit* Sample;
    QWidget* SamplePicture;
    QListView* Characters;
    // "Másolás mint…", and Ctrl+Shift+C in the window: the font in the form
    // its target needs.
    QPushButton* CopyAs;

    void ShowExport();

    // The size of a dot in the pictures, in pixels.
    static constexpr int DotSize = 3;

signals:
    void CharacterChosen(int recordLine);

private:
    FontModel& m_model;
};
