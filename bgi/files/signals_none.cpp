// signals_none.cpp - the browser build: a page's program gets no signals
// (WebAssembly has none), so nothing waits for one; the trace and the
// pictures, which the hooks finish, are never written there either.
#include "bgi/files/signals.h"

namespace bgi {

void at_terminating_signal(void (*)()) {}

}  // namespace bgi
