// Where cairo's PDF, SVG and PNG writers put their bytes: a byte sink.
#pragma once

#include "platform/ByteSink.h"

#include <cairo.h>

namespace softkey {

// cairo's write function for a stream whose closure is an IByteSink: a write the sink
// refuses is cairo's write error, after which the surface draws nothing more.
inline cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length)
{
    return static_cast<IByteSink*>(closure)->WriteBytes(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The same, except that cairo is never told of a failed write: the bytes after it are
// dropped, and only the sink's error tells of it. cairo 1.16 crashes finishing a PDF with
// outline entries when a write failed on its first page; the code that draws into the
// surface asks the sink whether to go on instead.
inline cairo_status_t WriteUntilFailed(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<IByteSink*>(closure);
    if (out->Ok()) {
        out->WriteBytes(data, length);
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace softkey
