#pragma once

#include "dialogs/OutputFollower.h"
#include "formats/FontExport.h"
#include "preview/DisplayPicture.h"
#include "text/OutputLines.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Kijelző előnézet": the sample text on a chosen display, drawn from the
// numbers the font is exported with for that display's firmware, decoded
// as its driver reads them: a bit order or a page order the driver does
// not read shows turned or mirrored, as on the hardware. Text longer than
// an LED display scrolls through it. The picture can be copied; nothing is
// written.
class DisplayPreview : public QWidget {
    Q_OBJECT

public:
    DisplayPreview(const glyph::OutputLines& output, const glyph::OutputSettings& settings, QWidget* parent = nullptr);

    QComboBox* Target;
    QComboBox* Size;
    QComboBox* Colouring;
    QComboBox* Order;
    QComboBox* BitOrder;
    QLineEdit* Text;
    QSpinBox* Speed;
    QPushButton* Pause;
    QPushButton* CopyPicture;
    QWidget* Picture;
    QLabel* Missing;

    // The texts the output's blocks are now found with.
    void SetSettings(const glyph::OutputSettings& settings);
    void SetText(const QString& text);

    const glyph::PreviewFrame& Frame() const { return m_frame; }
    // The memory's column at the display's left edge now.
    int FirstColumn() const;
    // One column on, as the scroll's timer goes.
    void Step();
    bool Scrolling() const { return m_scroll.isActive(); }
    glyph::PictureStyle Style() const;
    // The display as it looks now, at the screen's pixel ratio.
    const QImage& Image() const { return m_image; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ChooseTarget();
    // Read and drawn at once while shown; behind a hidden window only
    // marked, and done once as it comes up, however many choices were
    // made meanwhile (windowbench's "open the preview").
    void Refresh();
    void Show();
    void Draw();
    // The timer runs where the text scrolls, unless paused.
    void Scroll();

    const glyph::OutputLines& m_output;
    glyph::OutputSettings m_settings;
    glyph::PreviewFrame m_frame;
    QImage m_image;
    std::vector<int> m_steps;
    std::size_t m_step = 0;
    QTimer m_scroll;
    bool m_paused = false;
    bool m_stale = true;
    OutputFollower m_follower;
};
