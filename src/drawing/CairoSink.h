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

} // namespace softkey
