#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/** Large working buffers kept between uses, so that their pages, once the
    kernel has handed them out, serve every later render instead of being
    returned and faulted in again. What is kept is at most what was in use at
    once (one render's peak); a buffer's contents are undefined when taken.

        ScratchBuffers::Lease lease (width * height * 4);
        uint8_t* bytes = lease.data();   // given back when lease goes */
class ScratchBuffers
{
public:
    class Lease
    {
    public:
        explicit Lease (size_t bytes);
        ~Lease();
        Lease (const Lease&) = delete;
        Lease& operator= (const Lease&) = delete;

        uint8_t* data() const { return block.get(); }
        template <typename Value>
        Value* as() const { return reinterpret_cast<Value*> (block.get()); }

    private:
        std::unique_ptr<uint8_t[]> block;
        size_t capacity = 0;
    };

    /** Bytes kept for later leases (tests). */
    static size_t keptBytes();
};
