#include "app/qt/XcbCanvas.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// A checked request went through.
bool Done(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}

// 16.16 fixed point, as XRender's transforms take it.
xcb_render_fixed_t Fixed(int num, int den) {
    return static_cast<xcb_render_fixed_t>((static_cast<int64_t>(num) << 16) / den);
}

// The server can enlarge (RENDER 0.6 has transforms and filters), can read our memory (MIT-SHM),
// and keeps a pixel of depth 24 as our rows do: 32 bits, blue in the lowest byte. Both versions are
// asked at once, so the answer costs one trip to the server.
bool ServerCanShow(xcb_connection_t* c) {
    for (xcb_extension_t* ext : {&xcb_render_id, &xcb_shm_id}) {
        const xcb_query_extension_reply_t* present = xcb_get_extension_data(c, ext);
        if (!present || !present->present) return false;
    }
    const xcb_render_query_version_cookie_t renderAsked = xcb_render_query_version(c, 0, 11);
    const xcb_shm_query_version_cookie_t shmAsked = xcb_shm_query_version(c);
    Reply<xcb_render_query_version_reply_t> render(xcb_render_query_version_reply(c, renderAsked, nullptr));
    Reply<xcb_shm_query_version_reply_t> shm(xcb_shm_query_version_reply(c, shmAsked, nullptr));
    if (!render || (render->major_version == 0 && render->minor_version < 6)) return false;
    if (!shm) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    return false;
}

bool IsRgb24(const xcb_render_pictforminfo_t& f) {
    const xcb_render_directformat_t& d = f.direct;
    return f.type == XCB_RENDER_PICT_TYPE_DIRECT && f.depth == 24 && d.red_shift == 16 && d.red_mask == 0xff &&
           d.green_shift == 8 && d.green_mask == 0xff && d.blue_shift == 0 && d.blue_mask == 0xff && d.alpha_mask == 0;
}
}  // namespace

// What the view keeps on the server, made once its window exists.
struct XcbCanvas::Server {
    xcb_connection_t* c;
    int width, height;

    bool tried = false, broken = false;
    xcb_window_t window = XCB_NONE;  // the window `target` draws on
    // The shared segment, room for two pictures one under the other, so the canvas scrolls there
    // as in its own memory (the picture shown starts at its Origin()): the canvas is drawn there
    // once it is lent to it, and it goes once neither the canvas nor the server's side of the view
    // needs it.
    std::shared_ptr<Pixel[]> memory;
    std::size_t Pixels() const { return 2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    xcb_shm_seg_t segment = XCB_NONE;
    xcb_pixmap_t pixmap = XCB_NONE;
    xcb_gcontext_t gc = XCB_NONE;
    xcb_render_picture_t source = XCB_NONE, target = XCB_NONE;
    // The server's picture formats, asked once: a new window of the view looks its own up there.
    Reply<xcb_render_query_pict_formats_reply_t> formats;
    QSize enlargedTo;  // the device size the source's transform maps onto
    // Asked after the last put: once it is answered the server has read the segment, and the
    // next picture may be drawn there.
    std::optional<xcb_get_input_focus_cookie_t> fence;

    Server(xcb_connection_t* connection, int w, int h) : c(connection), width(w), height(h) {}
    ~Server();
    bool SetUp(xcb_window_t on);
    bool SetUpTarget(xcb_window_t on);
    // The picture format of a window of this visual, or XCB_NONE.
    xcb_render_pictformat_t FormatOf(xcb_visualid_t visual) const;
    bool CreateTarget(xcb_window_t on, xcb_render_pictformat_t format);
    bool AwaitFence();
};

// Each wait for the server is a trip there and back while the window is first shown, so the
// questions go out together and are answered together: what the window is, the picture formats,
// and the attaching of the segment; then the pixmap and both pictures, checked at once.
bool XcbCanvas::Server::SetUp(xcb_window_t on) {
    tried = true;
    // The shared segment: removed once the server has attached it, so it goes with the last of us
    // to let it go, however the program ends.
    const int id = shmget(IPC_PRIVATE, Pixels() * sizeof(Pixel), IPC_CREAT | 0600);
    if (id < 0) return false;
    void* at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    memory = std::shared_ptr<Pixel[]>(static_cast<Pixel*>(at), [](Pixel* p) { shmdt(p); });
    // The attaching goes first: once the answers after it are in, so is its outcome.
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    const xcb_void_cookie_t attachAsked = xcb_shm_attach_checked(c, seg, static_cast<uint32_t>(id), 1);
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, on);
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(c, on);
    const xcb_render_query_pict_formats_cookie_t formatsAsked = xcb_render_query_pict_formats(c);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
    formats.reset(xcb_render_query_pict_formats_reply(c, formatsAsked, nullptr));
    const bool attached = Done(c, attachAsked);
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) return false;  // a server on another machine
    segment = seg;
    if (!geometry || !attributes || !formats) return false;

    xcb_render_pictformat_t rgb24 = XCB_NONE;
    for (auto f = xcb_render_query_pict_formats_formats_iterator(formats.get()); f.rem;
         xcb_render_pictforminfo_next(&f))
        if (IsRgb24(*f.data)) rgb24 = f.data->id;
    const xcb_render_pictformat_t windowFormat = FormatOf(attributes->visual);
    if (rgb24 == XCB_NONE || windowFormat == XCB_NONE) return false;

    const xcb_pixmap_t pm = xcb_generate_id(c);
    const xcb_void_cookie_t pixmapMade = xcb_create_pixmap_checked(
        c, 24, pm, geometry->root, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, pm, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    source = xcb_generate_id(c);
    xcb_render_create_picture(c, source, pm, rgb24, 0, nullptr);
    // Each game pixel repeated into its block, never blended with its neighbours.
    static constexpr char kNearest[] = "nearest";
    xcb_render_set_picture_filter(c, source, sizeof kNearest - 1, kNearest, 0, nullptr);
    // Black until the first picture comes.
    const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, source, xcb_render_color_t{0, 0, 0, 0xffff}, 1, &all);
    const bool made = CreateTarget(on, windowFormat);
    if (!Done(c, pixmapMade)) {
        gc = XCB_NONE;  // made on nothing, as the picture was
        source = XCB_NONE;
        return false;
    }
    pixmap = pm;
    return made;
}

// The window's own picture, in the format of the window's visual (a new native window of the view).
bool XcbCanvas::Server::SetUpTarget(xcb_window_t on) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, on), nullptr));
    if (!attributes) return false;
    const xcb_render_pictformat_t format = FormatOf(attributes->visual);
    return format != XCB_NONE && CreateTarget(on, format);
}

xcb_render_pictformat_t XcbCanvas::Server::FormatOf(xcb_visualid_t visual) const {
    if (!formats) return XCB_NONE;
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem; xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) return v.data->format;
    return XCB_NONE;
}

bool XcbCanvas::Server::CreateTarget(xcb_window_t on, xcb_render_pictformat_t format) {
    const xcb_render_picture_t picture = xcb_generate_id(c);
    if (!Done(c, xcb_render_create_picture_checked(c, picture, on, format, 0, nullptr))) return false;
    target = picture;
    window = on;
    return true;
}

bool XcbCanvas::Server::AwaitFence() {
    if (fence) {
        Reply<xcb_get_input_focus_reply_t> answer(xcb_get_input_focus_reply(c, *fence, nullptr));
        fence.reset();
    }
    return !xcb_connection_has_error(c);
}

// The canvas may go on drawing into the segment: it stays ours until the canvas lets it go too.
XcbCanvas::Server::~Server() {
    if (xcb_connection_has_error(c)) return;
    AwaitFence();
    // The window's picture goes with its window (which may be gone already); the rest is ours.
    if (source != XCB_NONE) xcb_render_free_picture(c, source);
    if (gc != XCB_NONE) xcb_free_gc(c, gc);
    if (pixmap != XCB_NONE) xcb_free_pixmap(c, pixmap);
    if (segment != XCB_NONE) xcb_shm_detach(c, segment);
    xcb_flush(c);
}

XcbCanvas* XcbCanvas::Create(QWidget* parent, int width, int height) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || width <= 0 || height <= 0) return nullptr;
    // Told to keep off the server's shared memory, as Qt itself is then.
    if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c) || !ServerCanShow(c)) return nullptr;
    return new XcbCanvas(parent, std::make_shared<Server>(c, width, height));
}

XcbCanvas::XcbCanvas(QWidget* parent, std::shared_ptr<Server> server) : QWidget(parent), server_(std::move(server)) {
    // A window of its own inside the game's window, drawn by the server alone; its parent stays
    // a plain widget of the game's window.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    clock_.start();
    held_.setSingleShot(true);
    held_.setTimerType(Qt::PreciseTimer);
    connect(&held_, &QTimer::timeout, this, [this] {
        if (pending_ && pacer_.TakeHeld(clock_.nsecsElapsed()) && Ready()) Upload();
    });
}

void XcbCanvas::FollowScreen() {
    const QWindow* top = window()->windowHandle();
    const QScreen* screen = top ? top->screen() : nullptr;
    const qreal hz = screen ? screen->refreshRate() : 0;
    pacer_.SetPeriod(hz >= 1 ? static_cast<int64_t>(1e9 / hz) : 0);
}

XcbCanvas::~XcbCanvas() = default;

bool XcbCanvas::Working() const {
    return !server_->broken;
}

bool XcbCanvas::Ready() {
    Server& s = *server_;
    if (s.broken) return false;
    const xcb_window_t window = static_cast<xcb_window_t>(internalWinId());
    if (window == XCB_NONE) return false;
    if (!s.tried) {
        if (!s.SetUp(window)) Fail();
        FollowScreen();
        if (QWindow* top = this->window()->windowHandle())
            connect(top, &QWindow::screenChanged, this, [this] { FollowScreen(); });
    } else if (s.window != window) {
        // A new native window: the old one took its picture with it.
        s.target = XCB_NONE;
        s.window = XCB_NONE;
        if (!s.SetUpTarget(window)) Fail();
    }
    return !s.broken;
}

void XcbCanvas::Fail() {
    server_->broken = true;
    // Out of the handler that found it: the parent paints the canvas from now on.
    QTimer::singleShot(0, this, [this] {
        hide();
        if (QWidget* parent = parentWidget()) parent->update();
    });
}

void XcbCanvas::Enlarge() {
    Server& s = *server_;
    // The widget's ratio is its top-level window's; asked of that window straight away, as the
    // widget would ask it after looking its screen up, at every picture.
    const QWindow* top = window()->windowHandle();
    const qreal ratio = top ? top->devicePixelRatio() : devicePixelRatioF();
    const QSize device(qRound(width() * ratio), qRound(height() * ratio));
    if (device.isEmpty()) return;
    if (device != s.enlargedTo) {
        // Where each pixel of the window samples the picture: its block's game pixel.
        const xcb_render_transform_t scale{
            Fixed(s.width, device.width()), 0, 0, 0, Fixed(s.height, device.height()), 0, 0, 0, Fixed(1, 1)};
        xcb_render_set_picture_transform(s.c, s.source, scale);
        s.enlargedTo = device;
    }
    xcb_render_composite(s.c, XCB_RENDER_PICT_OP_SRC, s.source, XCB_NONE, s.target, 0, 0, 0, 0, 0, 0,
                         static_cast<uint16_t>(device.width()), static_cast<uint16_t>(device.height()));
}

int64_t XcbCanvas::WouldHold() const {
    return Working() ? pacer_.WouldHold(clock_.nsecsElapsed()) : 0;
}

bool XcbCanvas::Show(Surface& crt, bool paced) {
    Server& s = *server_;
    if (crt.InnerWidth() != s.width || crt.InnerHeight() != s.height) {
        Fail();
        return false;
    }
    crt_ = &crt;
    pending_ = true;
    if (!Ready()) return Working();  // no window yet: its first exposure shows the picture
    const int64_t now = clock_.nsecsElapsed();
    if (!paced) {
        pacer_.ShowUnpaced(now);
        held_.stop();
        Upload();
    } else if (pacer_.ShowNow(now)) {
        Upload();
    } else if (!held_.isActive()) {
        held_.start(static_cast<int>((pacer_.HeldFor(now) + 999999) / 1000000));
    }
    return Working();
}

// The picture is already in the segment once the canvas draws there; the first time (or once the
// canvas has memory of its own again) its pixels move in. The server reads them at the put, and is
// asked a question behind it: the canvas's next drawing waits for the answer, so the server never
// reads a half-drawn picture. That drawing comes a frame later, when the answer is long in.
void XcbCanvas::Upload() {
    Server& s = *server_;
    pending_ = false;
    if (!s.AwaitFence()) {
        Fail();
        return;
    }
    if (!crt_->KeptIn(s.memory.get())) {
        // One surface at a time draws where the server reads: the one shown before takes its
        // pixels back into memory of its own.
        if (lent_ && lent_ != crt_) lent_->KeepOwn();
        lent_ = crt_;
        crt_->KeepIn(s.memory, s.Pixels(), [server = std::weak_ptr<Server>(server_)] {
            // A broken connection answers at once; the next picture shown finds it broken.
            if (const std::shared_ptr<Server> alive = server.lock()) alive->AwaitFence();
        });
    }
    xcb_shm_put_image(s.c, s.pixmap, s.gc, static_cast<uint16_t>(s.width), static_cast<uint16_t>(2 * s.height), 0,
                      static_cast<uint16_t>(crt_->Origin()), static_cast<uint16_t>(s.width),
                      static_cast<uint16_t>(s.height), 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, s.segment, 0);
    s.fence = xcb_get_input_focus(s.c);
    crt_->BeingRead();
    Enlarge();
    xcb_flush(s.c);
}

void XcbCanvas::paintEvent(QPaintEvent*) {
    if (!Ready()) return;
    if (pending_) {
        Upload();  // shown before the window was there
        return;
    }
    Enlarge();
    xcb_flush(server_->c);
}

bool XcbCanvas::event(QEvent* event) {
    // Qt names a native child window after the program, as it does the message boxes; this one
    // takes the canvas's own name, so a look for the program's boxes by their title never finds it.
    if (event->type() == QEvent::WinIdChange)
        if (QWindow* window = windowHandle()) window->setTitle(QStringLiteral("Crt"));
    return QWidget::event(event);
}
