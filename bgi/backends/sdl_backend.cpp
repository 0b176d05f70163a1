#include "bgi/backends/sdl_backend.h"
#include "bgi/backends/window_backend.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "bgi/backends/double_click.h"

namespace bgi {

bool is_program_key(SDL_Keycode key, Uint16 modifiers) {
    // Alt combinations are system keys.
    if (modifiers & KMOD_ALT) return false;
    if (key >= SDLK_F1 && key <= SDLK_F9) return true;
    switch (key) {
        case SDLK_RETURN: case SDLK_ESCAPE: case SDLK_BACKSPACE: case SDLK_TAB:
        case SDLK_PAGEUP: case SDLK_PAGEDOWN: case SDLK_END: case SDLK_HOME:
        case SDLK_LEFT: case SDLK_RIGHT: case SDLK_UP: case SDLK_DOWN:
        case SDLK_INSERT: case SDLK_DELETE: case SDLK_CLEAR:
            return true;
        default:
            break;
    }
    // The keypad types digits and signs, or moves like the cursor block;
    // its centre key with Num Lock off counts too.
    if (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD) return true;
    if (key == SDLK_KP_EQUALS) return true;
    // Every other key that types a character: keys without the scancode
    // flag carry their character as the key code.
    return key >= SDLK_SPACE && !(key & SDLK_SCANCODE_MASK) && key != SDLK_DELETE;
}

namespace {

// Why no window opened, naming the displays the environment gives, as a
// person would look them up: "the display :99 (DISPLAY) does not answer".
std::string no_display_answers() {
    std::string named;
    int count = 0;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* d = std::getenv(var);
        if (!d || !*d) continue;
        named += (count++ ? " and " : "") + std::string(d) + " (" + var + ")";
    }
    return count > 1 ? "the displays " + named + " do not answer" : "the display " + named + " does not answer";
}

class SdlBackend : public Backend {
public:
    bool open(const std::string& title, std::string& error) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // The window's surface in plain memory (shared with the X server
        // where it can): the page is drawn in software anyway, and a GL
        // renderer would load Mesa and its LLVM (some 60 MB resident) only to
        // copy it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Only the displays the environment names: when none answers, SDL
        // would fall back to its offscreen driver, which shows nothing and
        // can hang in the renderer. SDL_VIDEODRIVER still picks any driver.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (!asked || !*asked) {
            std::string drivers;
            if (const char* d = std::getenv("DISPLAY"); d && *d) drivers = "x11";
            if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w)
                drivers += drivers.empty() ? "wayland" : ",wayland";
            // Override: an empty SDL_VIDEODRIVER would otherwise win over the hint.
            if (!drivers.empty())
                SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = "cannot open a window: " + no_display_answers() + " (" + SDL_GetError() + ")";
            return false;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   kWidth, kHeight, SDL_WINDOW_RESIZABLE);
        if (!window_ || !SDL_GetWindowSurface(window_)) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        window_id_ = SDL_GetWindowID(window_);
        return true;
    }

    ~SdlBackend() override {
        destroy();
        SDL_Quit();
    }

    // Hands SDL's waiting events to sink.
    void poll(InputSink& sink) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_MOUSEMOTION:
                    if (e.motion.windowID == window_id_) deliver(sink, WM_MOUSEMOVE, e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.windowID == window_id_)
                        press(sink, e.button);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.windowID == window_id_)
                        deliver(sink, WM_LBUTTONUP, e.button.x, e.button.y);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.windowID == window_id_ && is_program_key(e.key.keysym.sym, e.key.keysym.mod))
                        sink.key();
                    break;
                case SDL_QUIT:
                    close(sink);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.windowID != window_id_) break;
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) close(sink);
                    else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                             e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        present();
                    break;
                default:
                    break;
            }
        }
    }

    void show(const Page& p) override {
        shown_ = &p;
        present();
    }

private:
    // Where the page sits in a w x h area: scaled to fit, aspect kept, centred.
    static SDL_Rect fit(int w, int h) {
        SDL_Rect r;
        if (static_cast<long long>(w) * kHeight <= static_cast<long long>(h) * kWidth) {
            r.w = w;
            r.h = static_cast<int>(static_cast<long long>(w) * kHeight / kWidth);
        } else {
            r.h = h;
            r.w = static_cast<int>(static_cast<long long>(h) * kWidth / kHeight);
        }
        r.x = (w - r.w) / 2;
        r.y = (h - r.h) / 2;
        return r;
    }

    // Draws the shown page into the window's surface, scaled to fit with
    // black bars, and puts it on the screen. Scaling is nearest-pixel with
    // the very mapping map() uses for the mouse: window pixel d shows page
    // pixel d * 800 / width (rows alike), so what is under the cursor is what
    // the program is told.
    void present() {
        if (!window_ || !shown_) return;
        SDL_Surface* s = SDL_GetWindowSurface(window_);  // a new one after every resize
        if (!s) return;
        SDL_Rect dest = fit(s->w, s->h);
        if (dest.x > 0 || dest.y > 0 || dest.w < s->w || dest.h < s->h)
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));  // the bars
        if (dest.w > 0 && dest.h > 0) {
            if (s->format->format == SDL_PIXELFORMAT_RGB888 && SDL_LockSurface(s) == 0) {
                scale_into(static_cast<std::uint8_t*>(s->pixels), s->pitch, dest);
                SDL_UnlockSurface(s);
            } else {
                if (SDL_Surface* page = surface_of(*shown_)) SDL_BlitScaled(page, nullptr, s, &dest);
            }
        }
        SDL_UpdateWindowSurface(window_);
    }

    void scale_into(std::uint8_t* pixels, int pitch, const SDL_Rect& dest) {
        const Page& shown = *shown_;
        for (int y = 0; y < dest.h; ++y) {
            const std::uint32_t* from = shown.px[static_cast<long long>(y) * kHeight / dest.h];
            auto* to = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y + dest.y) * pitch) + dest.x;
            // Column x shows page column x * 800 / width, stepped without
            // a division: x * 800 = column * width + rest.
            int column = 0, rest = 0;
            for (int x = 0; x < dest.w; ++x) {
                to[x] = from[column];
                rest += kWidth;
                while (rest >= dest.w) rest -= dest.w, ++column;
            }
        }
    }

    // Maps a window position into the drawing area; false when it falls
    // outside the window or on the bars around the page.
    bool map(int wx, int wy, int& x, int& y) const {
        int w, h;
        SDL_GetWindowSize(window_, &w, &h);
        if (wx < 0 || wy < 0 || wx >= w || wy >= h) return false;
        SDL_Rect r = fit(w, h);
        if (r.w <= 0 || r.h <= 0) return false;
        long long mx = static_cast<long long>(wx - r.x) * kWidth, my = static_cast<long long>(wy - r.y) * kHeight;
        if (mx < 0 || my < 0) return false;
        mx /= r.w;
        my /= r.h;
        if (mx >= kWidth || my >= kHeight) return false;
        x = static_cast<int>(mx);
        y = static_cast<int>(my);
        return true;
    }

    void deliver(InputSink& sink, int code, int wx, int wy) {
        int x, y;
        if (window_ && map(wx, wy, x, y)) sink.mouse(code, x, y);
    }

    // Windows' double-click rule, in the window's pixels and on SDL's
    // clock: SDL's own click count uses a wider radius.
    void press(InputSink& sink, const SDL_MouseButtonEvent& b) {
        int x, y;
        if (!window_ || !map(b.x, b.y, x, y)) return;
        sink.mouse(double_click_.press(b.timestamp, b.x, b.y), x, y);
    }

    void close(InputSink& sink) {
        if (!window_) return;
        // The window goes at once; the pass in progress ends the program.
        destroy();
        sink.close();
    }

    // The page as SDL sees it, for a window surface of another format:
    // made the first time the page is shown so, then kept.
    SDL_Surface* surface_of(const Page& p) {
        for (Wrap& w : wraps_) {
            if (!w.page) {
                w.page = &p;
                w.surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(&p.px[0][0]), kWidth,
                                                               kHeight, 32, kWidth * sizeof(std::uint32_t),
                                                               SDL_PIXELFORMAT_RGB888);
            }
            if (w.page == &p) return w.surface;
        }
        return nullptr;
    }

    void destroy() {
        for (Wrap& w : wraps_) {
            if (w.surface) SDL_FreeSurface(w.surface);
            w = {};
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    SDL_Window* window_ = nullptr;
    // The page last shown, drawn again on every repaint: the visual page as it
    // is, without a copy of it per pass.
    const Page* shown_ = nullptr;
    struct Wrap {
        const Page* page = nullptr;
        SDL_Surface* surface = nullptr;
    };
    Wrap wraps_[kPageCount];  // the pages shown as SDL sees them
    Uint32 window_id_ = 0;
    DoubleClick double_click_;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(const std::string& title, std::string& error) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        error = "no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->open(title, error)) return nullptr;
    return backend;
}

}  // namespace bgi
