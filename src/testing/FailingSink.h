// A sink that takes a number of bytes and then fails as a full disk would: the writers'
// failure paths, tested in memory on every system.
#pragma once

#include "platform/ByteSink.h"

#include <algorithm>
#include <string>

namespace softkey {

class FailingSink final : public IByteSink {
public:
    explicit FailingSink(size_t limit) : room(limit) { }

    bool WriteBytes(const void* data, size_t size) override
    {
        if (error) {
            return false;
        }
        const size_t taken = std::min(size, room);
        bytes.append(static_cast<const char*>(data), taken);
        room -= taken;
        if (taken < size) {
            error = std::make_error_code(std::errc::no_space_on_device);
        }
        return !error;
    }
    std::error_code Error() const override { return error; }

    std::string bytes; // what was taken before the failure

private:
    size_t room;
    std::error_code error;
};

} // namespace softkey
