// web_backend.cpp - the canvas backend of the browser build.
//
// The page runs the program in a worker of its own (web/static/worker.js),
// which answers the calls below: it holds the queue of messages that the
// page's event listeners send and the script to play first, if any, and
// hands the pictures on to the page's canvas. This side takes the messages from
// the queue, decides which press is the second of a double-click (the
// window's rule, bgi/backends/double_click.h), plays the script with the
// scripted run's reader and player, tells the page every message it
// delivers (so that the page can keep the session as a script), and puts
// the shown page on the canvas.
//
//  [X] Mouse: press, move, release from the page; double-clicks by the window's rule
//  [X] Keys: the page's key message (a key typed at the canvas, or End)
//  [X] Scripts: played a kbhit() at a time; `shot` does nothing, the end hands over to the mouse
//  [X] Rest: no pass while no message can change the picture, no picture put twice
//  [ ] Close box, files: a page has neither
#include "bgi/backends/web_backend.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "bgi/backends/double_click.h"
#include "bgi/raster/page.h"
#include "bgi/backends/script_reader.h"
#include "bgi/record/pass.h"

// The worker's calls (web/static/program.js answers them; web_calls.txt
// lists every call between the two). Plain C functions that the program imports:
// pointers are addresses in its memory, strings UTF-8.
extern "C" {
// The program sleeps here until the page lets the next kbhit() call go on:
// the display's next frame, and when `rest` is set, first a message (or the
// end of the run). Meanwhile the page takes its input and shows the last
// picture.
void bgi_wait(int rest);
// The oldest message in the page's queue into the fields given, and its
// code: a mouse message, kKeyMessage for a key that ends the program, 0
// when the queue is empty.
int bgi_take_message(double* time, int* x, int* y, int* px, int* py, int* by_rule);
// Every message the program gets, for the page's record of the session:
// a mouse message at (x, y), kKeyMessage for a key, kCloseMessage for a
// script's `close`.
void bgi_delivered(int code, int x, int y);
// The script the page gives this run: its text (part 0) or its name (1),
// copied into `to` (size bytes, its end among them) when to is given; its
// length in UTF-8 bytes, -1 when there is no script.
int bgi_script_part(int part, char* to, int size);
// Tells the page that its script could not be read (the reader's message,
// `length` bytes) or has been played to its end.
void bgi_script_refused(const char* why, int length);
void bgi_script_played(void);
// Puts rows top .. bottom - 1 of a picture of w x h pixels, bytes R, G, B, A
// each, on the canvas; the other rows stay as they are.
void bgi_put_picture(const std::uint32_t* rgba, int w, int h, int top, int bottom);
// Tells the page that a show begins (the moment make bench-web times the
// pass up to and the show from), and then that the program showed a page,
// and whether that put a picture on the canvas (a page equal to what is
// there is not put again).
void bgi_show_begins(void);
void bgi_page_shown(int put);
}

// A message from the page's queue, as next_message() leaves it.
struct PageMessage {
    double time;  // a press: the event's milliseconds
    int x, y;     // canvas pixel
    int px, py;   // a press: the pointer's own pixels (CSS pixels)
    int by_rule;  // a press: 1 if the double-click rule decides it, 0 for a click of its own
};

int next_message(PageMessage& m) { return bgi_take_message(&m.time, &m.x, &m.y, &m.px, &m.py, &m.by_rule); }

namespace bgi {
namespace {

constexpr int kNoMessage = 0;

// What the program gets, told to the page as it goes in.
class RecordingSink : public InputSink {
public:
    explicit RecordingSink(InputSink& to) : to_(to) {}
    void mouse(int code, int x, int y) override {
        bgi_delivered(code, x, y);
        to_.mouse(code, x, y);
    }
    void key() override {
        bgi_delivered(kKeyMessage, 0, 0);
        to_.key();
    }
    // A page has no close box; a script's `close` ends the run as there.
    void close() override {
        bgi_delivered(kCloseMessage, 0, 0);
        to_.close();
    }
    void shot(const std::string&) override {}  // a page writes no pictures

private:
    InputSink& to_;
};

// The page's script's text (part 0) or name (1), of any length.
std::string script_string(int part) {
    const int length = bgi_script_part(part, nullptr, 0);
    std::string s(static_cast<size_t>(length), '\0');
    bgi_script_part(part, s.data(), length + 1);
    return s;
}

class WebBackend : public Backend {
public:
    WebBackend() {
        if (bgi_script_part(0, nullptr, 0) < 0) return;
        ParsedScript parsed = parse_script(script_string(0), script_string(1));
        if (!parsed.error.empty()) {
            bgi_script_refused(parsed.error.data(), static_cast<int>(parsed.error.size()));
            return;
        }
        player_ = ScriptPlayer(std::move(parsed.commands));
        playing_ = true;
    }

    // What came in while the program slept until this call: the script's
    // lines for it while one plays, then the page's messages.
    // The picture is what the messages so far have made of the program's
    // state: once a pass has shown the very picture of the pass before it,
    // and no script is playing, no pass can change it before a message
    // comes. So the program rests until one does, instead of drawing the
    // same picture each frame.
    void poll(InputSink& sink) override {
        bgi_wait(!playing_ && !changed_);
        RecordingSink to(sink);
        if (playing_ && !player_.play(to)) {
            playing_ = false;
            bgi_script_played();
        }
        PageMessage m;
        for (int code; (code = next_message(m)) != kNoMessage;) {
            if (code == kKeyMessage) {
                to.key();
                continue;
            }
            if (code == WM_LBUTTONDOWN) {
                if (m.by_rule) code = double_click_.press(m.time, m.px, m.py);
                else double_click_.forget();
            }
            to.mouse(code, m.x, m.y);
        }
    }

    // A page equal to the picture on the canvas is not put there again.
    void show(const Page& p) override {
        bgi_show_begins();
        changed_ = put_on_canvas(p);
        bgi_page_shown(changed_);
    }

private:
    ScriptPlayer player_;
    bool playing_ = false;
    bool changed_ = true;  // whether the last page shown changed the canvas
    DoubleClick double_click_;
};

// The picture on the canvas, as the canvas takes it.
std::uint32_t canvas_rgba[kHeight][kWidth];

}  // namespace

bool put_on_canvas(const Page& p) {
    // Only the rows from the first that differs from the canvas to the last
    // are put: putImageData takes time in proportion to the rows it puts,
    // and a drag changes a part of the picture.
    int top = kHeight, bottom = 0;
    for (int y = 0; y < kHeight; ++y) {
        // A page pixel is 0x00RRGGBB; the canvas takes the bytes R, G, B, A,
        // which a little-endian word holds as 0xAABBGGRR. The compiler turns
        // this loop into vector instructions.
        const std::uint32_t* from = p.px[y];
        std::uint32_t* to = canvas_rgba[y];
        std::uint32_t differ = 0;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t c = from[x];
            const std::uint32_t rgba = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
            differ |= to[x] ^ rgba;
            to[x] = rgba;
        }
        if (differ != 0) {
            if (top == kHeight) top = y;
            bottom = y + 1;
        }
    }
    if (top < bottom) bgi_put_picture(&canvas_rgba[0][0], kWidth, kHeight, top, bottom);
    return top < bottom;
}

// The page is the window: it is there whenever the program runs, and its
// heading carries the title. The page steps through the pass shown
// (web_steps.cpp): every pass is kept.
std::unique_ptr<Backend> make_window_backend(const std::string&, std::string&) {
    keep_passes(true);
    return std::make_unique<WebBackend>();
}

}  // namespace bgi

// WASI has no advisory locks, and a page no files: the trace, the one
// layer's file that is locked, is never opened there (no BGI_TRACE). So
// the call that would lock one says that it cannot.
extern "C" int flock(int, int) {
    errno = ENOSYS;
    return -1;
}
