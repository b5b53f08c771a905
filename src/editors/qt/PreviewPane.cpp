/*
 * Plays one enemy in a small pane and repaints it on each timer tick. Restart asks the owner's
 * callback for a type and pattern, restarts the simulation and, if wanted, traces the whole path
 * ahead. The timer drives Advance, which steps the simulation until the enemy has been gone for a
 * while and then restarts it. Painting only reads the resulting state: picture, path and current
 * tables.
 */
#include "editors/qt/PreviewPane.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kFrameMs = 38;       // the game's frame
constexpr int kPathFrames = 1500;  // about a minute of play
// After its enemy has gone, the preview waits a little for the bullets and starts again.
constexpr int kIdleFrames = 50;
constexpr int kButtonWidth = PreviewPane::kFieldWidth / 2 - 1;
constexpr int kButtonHeight = 22;

}  // namespace

// Wraps the surface's pixels without copying them, so the image must not outlive the surface. The
// stride of InnerWidth * 4 relies on rows lying back to back.
QImage SurfaceView(const Surface& s) {
    return QImage(reinterpret_cast<const uchar*>(s.Row(0)), s.InnerWidth(), s.InnerHeight(), s.InnerWidth() * 4,
                  QImage::Format_RGB32);
}

PreviewPane::PreviewPane(const TableState& tables, const std::filesystem::path& programDir,
                         std::function<PreviewChoice()> choose, bool showCell, bool showPath, QWidget* parent)
    : QWidget(parent),
      tables_(tables),
      choose_(std::move(choose)),
      showCell_(showCell),
      showPath_(showPath),
      preview_(programDir),
      timer_(new QTimer(this)) {
    setObjectName("Preview");
    int buttonsTop = FieldTop() + kFieldHeight + 4;
    struct Button {
        const char* Name;
        const char* Caption;
        void (PreviewPane::*Action)();
    };
    const Button buttons[] = {{"PreviewPlay", "Play", &PreviewPane::Play},
                              {"PreviewPause", "Pause", &PreviewPane::Pause},
                              {"PreviewStep", "Step", &PreviewPane::StepOnce},
                              {"PreviewRestart", "Restart", &PreviewPane::Restart}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(buttons[i].Caption, this);
        b->setObjectName(buttons[i].Name);
        b->setFocusPolicy(Qt::NoFocus);  // the editor's keys stay with its boxes
        // Two columns by two rows: i = 2 gives column 0, row 1. Two 79-pixel buttons and the
        // 2-pixel gap fill the 160-pixel pane.
        b->setGeometry((i % 2) * (kButtonWidth + 2), buttonsTop + (i / 2) * (kButtonHeight + 2), kButtonWidth,
                       kButtonHeight);
        connect(b, &QPushButton::clicked, this, buttons[i].Action);
    }
    setFixedSize(kFieldWidth, buttonsTop + 2 * kButtonHeight + 2);
    timer_->setInterval(kFrameMs);
    connect(timer_, &QTimer::timeout, this, &PreviewPane::Advance);
    // Calls the choice callback from inside the constructor, so whatever it reads must be ready by
    // then.
    Restart();
    timer_->start();
}

// Leaves the timer alone, so a paused pane stays paused on the new first frame.
void PreviewPane::Restart() {
    choice_ = choose_();
    preview_.Restart(tables_, choice_.Kind, choice_.Pattern);
    path_ = showPath_ ? TracePath(tables_, choice_.Kind, choice_.Pattern, kPathFrames) : std::vector<PreviewPoint>{};
    idle_ = 0;
    update();
}

void PreviewPane::Play() {
    timer_->start();
}
void PreviewPane::Pause() {
    timer_->stop();
}
bool PreviewPane::Playing() const {
    return timer_->isActive();
}

void PreviewPane::StepOnce() {
    Pause();
    preview_.Step();
    update();
}

void PreviewPane::Advance() {
    // The count rises only once the enemy is gone: 50 more ticks still step the bullets, and the
    // 51st restarts. Single steps bypass this count.
    if (!preview_.Alive() && ++idle_ > kIdleFrames) {
        Restart();
        return;
    }
    preview_.Step();
    update();
}

void PreviewPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const bool known = choice_.Kind >= 0 && choice_.Kind < kEnemyTypes;
    // An out-of-range kind gets an empty record, which avoids a bad index and draws no cell.
    const EnemyTypeRec type = known ? tables_.EnemyType[static_cast<std::size_t>(choice_.Kind)] : EnemyTypeRec{};
    if (showCell_ && known && type.Width > 0 && type.Height > 0) {
        // On the black field play's mask and cell leave the cell itself.
        QImage sheet = SurfaceView(preview_.Sheet());
        QImage cell = sheet.copy(type.X, type.Y, type.Width, type.Height);
        // Larger cells are cropped, not scaled: one 100 wide shows its left 64 columns.
        p.drawImage(QRect(0, 0, std::min<int>(type.Width, kCellSide), std::min<int>(type.Height, kCellSide)), cell,
                    QRect(0, 0, std::min<int>(type.Width, kCellSide), std::min<int>(type.Height, kCellSide)));
    }
    const QRect field(0, FieldTop(), kFieldWidth, kFieldHeight);
    p.drawImage(field, SurfaceView(preview_.Picture()));
    if (!path_.empty()) {
        // The path of the sprite's middle.
        p.setClipRect(field);
        p.setPen(QColor(255, 255, 0));
        // With X = 100 and width 32, the point lies at (100 + 16) / 2 = 58.
        QPolygonF line;
        for (const PreviewPoint& at : path_)
            line << QPointF((at.X + type.Width / 2.0) / kScale, FieldTop() + (at.Y + type.Height / 2.0) / kScale);
        p.drawPolyline(line);
    }
}
