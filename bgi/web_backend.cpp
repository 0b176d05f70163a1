// web_backend.cpp - the canvas backend of the browser build.
//
// The page's script (web/page.js) hands each start of the program an object
// `bgi` (Module.bgi here) with the canvas's 2D context and the queue of
// messages that its event listeners fill. This side takes the messages
// from the queue and puts the shown page on the canvas.
#include "bgi/web_backend.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "bgi/page.h"
#include "bgi/pass.h"

// The program sleeps here until the display's next frame: meanwhile the
// browser takes its input and paints the last picture.
EM_ASYNC_JS(void, wait_for_frame, (), { await new Promise(requestAnimationFrame); });

// The oldest message in the queue, and its canvas position in xy[0], xy[1]:
// 512-515 for the mouse, 1 for a key that ends the program, 0 when the
// queue is empty.
EM_JS(int, take_message, (int* xy), {
    const m = Module.bgi.messages.shift();
    if (!m) return 0;
    HEAP32[xy >> 2] = m.x;
    HEAP32[(xy >> 2) + 1] = m.y;
    return m.code;
});

// Puts w x h pixels, bytes R, G, B, A each, on the canvas.
EM_JS(void, put_picture, (const std::uint32_t* rgba, int w, int h), {
    const bgi = Module.bgi;
    // The pixels stay where they are for the whole run (the memory never
    // grows), so one view of them serves every picture.
    if (!bgi.picture) bgi.picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    bgi.context.putImageData(bgi.picture, 0, 0);
    bgi.shown++;
});

namespace bgi {
namespace {

constexpr int kNoMessage = 0;
constexpr int kKeyMessage = 1;

class WebBackend : public Backend {
public:
    // What came in while the program slept until this frame.
    void poll(InputSink& sink) override {
        wait_for_frame();
        int xy[2];
        for (int code; (code = take_message(xy)) != kNoMessage;) {
            if (code == kKeyMessage) sink.key();
            else sink.mouse(code, xy[0], xy[1]);
        }
    }

    void show(const Page& p) override {
        // A page pixel is 0x00RRGGBB; the canvas takes the bytes R, G, B, A,
        // which a little-endian word holds as 0xAABBGGRR.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t c = p.px[y][x];
                rgba_[y][x] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
            }
        }
        put_picture(&rgba_[0][0], kWidth, kHeight);
    }

private:
    std::uint32_t rgba_[kHeight][kWidth];  // the shown page as the canvas takes it
};

}  // namespace

// The page is the window: it is there whenever the program runs, and its
// heading carries the title.
// The page steps through the pass shown (web_steps.cpp): every pass is kept.
std::unique_ptr<Backend> make_window_backend(const std::string&, std::string&) {
    keep_passes(true);
    return std::make_unique<WebBackend>();
}

}  // namespace bgi
