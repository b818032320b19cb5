#include "controls/LedLamp.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int Margin = (LedLamp::Side - LedLamp::BodyDiameter) / 2;

// 144 lamps share a handful of pictures: one per body colour and pixel
// ratio, drawn once and blitted after. Found by a number, not a text: a
// key spelt out of the colour's name and the ratio's digits cost more than
// the blit, at every lamp painted (windowbench's "TÖRLÉS" and "width").
const QPixmap& LampPicture(const QColor& body, qreal pixelRatio)
{
    static QHash<quint64, QPixmap> pictures;
    // Pixmaps must not outlive the application that made them.
    static const bool dropped = [] {
        qAddPostRoutine([] { pictures.clear(); });
        return true;
    }();
    Q_UNUSED(dropped);
    const quint64 key = quint64{body.rgba()} << 32 | quint32(qRound(pixelRatio * 1000));
    auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;

    QPixmap picture(QSize(LedLamp::Side, LedLamp::Side) * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bodyRect(Margin + 0.5, Margin + 0.5, LedLamp::BodyDiameter - 1, LedLamp::BodyDiameter - 1);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(body);
    painter.drawEllipse(bodyRect);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(Margin + 3, Margin + 3, 3, 3));
    painter.end();
    return *pictures.insert(key, picture);
}

class LampAccessible : public QAccessibleWidget {
public:
    explicit LampAccessible(LedLamp* lamp)
        : QAccessibleWidget(lamp, QAccessible::CheckBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        // The state is spoken as part of the name: a lamp captioned "A" reads "A, világít" when
        // lit, and one without a caption reads just its state.
        const QString state = Lamp()->Status() ? QStringLiteral("világít") : QStringLiteral("sötét");
        return Lamp()->Caption().isEmpty() ? state : Lamp()->Caption() + QStringLiteral(", ") + state;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Lamp()->Status();
        // The lamp under the grid's cursor is where the keyboard works.
        state.focusable = true;
        state.focused = Lamp()->FocusRing();
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }

    void doAction(const QString& action) override
    {
        // Both actions only report a click. Whether the lamp changes is up to whoever listens, so
        // the state is not touched here.
        if (action == pressAction() || action == toggleAction())
            Lamp()->Activate();
    }

private:
    LedLamp* Lamp() const { return static_cast<LedLamp*>(widget()); }
};

QAccessibleInterface* LampAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(LedLamp::staticMetaObject.className()) && object->isWidgetType())
        return new LampAccessible(static_cast<LedLamp*>(object));
    // Null tells Qt to go on asking other factories.
    return nullptr;
}

} // namespace

LedLamp::LedLamp(QWidget* parent)
    : QWidget(parent)
{
    // A static initialiser runs once, so the first lamp installs the factory for all of them.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LampAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(Side, Side);
}

void LedLamp::SetStatus(bool status)
{
    if (status == m_status)
        return;
    m_status = status;
    update();
    if (QAccessible::isActive()) {
        // In a state change event a set flag means "this changed", not "this is now on"; the new
        // value is read from state().
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent stateChange(this, changed);
        QAccessible::updateAccessibility(&stateChange);
        // The name contains the state, so it has changed as well.
        QAccessibleEvent nameChange(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChange);
    }
}

void LedLamp::SetColorOn(const QColor& color)
{
    if (color == m_colorOn)
        return;
    m_colorOn = color;
    update();
}

void LedLamp::SetColorOff(const QColor& color)
{
    if (color == m_colorOff)
        return;
    m_colorOff = color;
    update();
}

void LedLamp::SetFocusRing(bool shown)
{
    if (shown == m_focusRing)
        return;
    m_focusRing = shown;
    update();
}

void LedLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, LampPicture(m_status ? m_colorOn : m_colorOff, devicePixelRatioF()));
    if (!m_focusRing)
        return;
    // A white ring just outside the rim and a black one around it: one of
    // the two stands out on any background, the black box included.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(Side / 2.0, Side / 2.0);
    painter.setPen(QPen(Qt::white, 1.0));
    // Radius 7 with a 1-pixel pen covers 6.5 to 7.5 from the centre, starting where the body ends.
    // The black ring covers 7.5 to 8.5, which is exactly half the side, so a larger ring would be
    // clipped.
    painter.drawEllipse(centre, BodyDiameter / 2.0 + 0.5, BodyDiameter / 2.0 + 0.5);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawEllipse(centre, BodyDiameter / 2.0 + 1.5, BodyDiameter / 2.0 + 1.5);
}
