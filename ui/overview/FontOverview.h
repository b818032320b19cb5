#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

class FontModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// A window over the whole font of the output: every character as a small
// picture with its name, in output order, marked when it fails a check and
// when it is the one loaded into the grid; a sample text drawn with the
// characters named after its letters, wrapped at the window's width. Choosing a
// character (double-click or Enter) is reported with its record line.
class FontOverview : public QWidget {
    Q_OBJECT

public:
    explicit FontOverview(FontModel& model, QWidget* parent = nullptr);

    QLineEdit* Sample;
    QWidget* SamplePicture;
    QListView* Characters;
    // "Másolás mint…", and Ctrl+Shift+C in the window: asks for the font in
    // the form its target needs, in a window beside this one.
    QPushButton* CopyAs;
    // One line of what the main window's last action did to the letter
    // being made here, where a message box would stand in the way.
    QLabel* Status;

    // The size of a dot in the pictures, in pixels: Ctrl+plus, Ctrl+minus
    // and Ctrl+wheel change it for as long as the window lives, which is
    // the run.
    static constexpr int MinimumDotSize = 2;
    static constexpr int MaximumDotSize = 12;
    static constexpr int DefaultDotSize = 6;
    int DotSize() const { return m_dotSize; }
    void Zoom(int steps);

    // Where each letter of the sample text is drawn at width, and which
    // character it is (-1 for none).
    struct SamplePlace {
        int character = -1;
        QRect box;
    };
    std::vector<SamplePlace> SampleLayout(int width) const;

signals:
    void CharacterChosen(int recordLine);
    void ExportAsked();
    // F3: the sample text on a display.
    void PreviewAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepTwoRows();

    FontModel& m_model;
    int m_dotSize = DefaultDotSize;
    int m_wheelAngle = 0;
};
