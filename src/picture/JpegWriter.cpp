// Encoding a handwriting picture with libjpeg, band by band, from its grey plane.
#include "picture/JpegWriter.h"

#include "picture/LineRaster.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg-turbo's module table, for the forward-DCT wrapper below; its forward_DCT slot has
// kept its place and signature from 2.0 through 3.x. Elsewhere every block goes through
// the library's DCT, which writes the same bytes, only slower.
#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER >= 2000000 && \
    LIBJPEG_TURBO_VERSION_NUMBER < 4000000 && __has_include(<jpegint.h>)
#include <jpegint.h>
#define SOFTKEY_REUSE_FLAT_BLOCKS 1
#else
#define SOFTKEY_REUSE_FLAT_BLOCKS 0
#endif

namespace softkey {
namespace {

constexpr int JPEG_QUALITY = 75;
constexpr size_t OUTPUT_BYTES = size_t{1} << 16; // the encoder's output goes to the file in pieces this big

// libjpeg's RGB to YCbCr weights add up to exactly one for Y and to nothing for Cb and Cr,
// so a grey pixel becomes Y = its grey and Cb = Cr = 128 without rounding. Handing the
// encoder those planes ourselves skips the colour conversion and the chroma downsampling
// and still writes the bytes its RGB path would.
constexpr unsigned char GREY_CHROMA = 128;

// For three components jpeg_set_defaults samples luma 2 x 2 and chroma 1 x 1: an iMCU row
// is 16 luma rows and 8 of each chroma, and each plane's rows run on to whole blocks.
constexpr int64_t BLOCK = DCTSIZE;
constexpr int64_t LUMA_ROWS = 2 * DCTSIZE;
constexpr int64_t CHROMA_ROWS = DCTSIZE;

static_assert(PICTURE_MAX_SIDE == JPEG_MAX_DIMENSION);
static_assert(ROW_ALIGN == BLOCK);

// The picture as the encoder's raw input takes it: bands of whole iMCU rows of luma, each
// row widened to whole blocks by repeating its last pixel and the last row repeated below
// the picture, as the library pads its own planes; and one row of neutral chroma that every
// chroma row shares, since the encoder only reads its input.
class RawBands {
public:
    // paintRows is how many rows the painter gets at a time, 0 for a whole band.
    RawBands(BandPainter& bandPainter, int64_t pictureWidth, int64_t pictureHeight, int64_t paintRows)
        : painter(bandPainter), width(std::max<int64_t>(pictureWidth, 1)), height(std::max<int64_t>(pictureHeight, 1)),
          stride(RoundUp(width, BLOCK)), pitch(RowPitch(width))
    {
        const int64_t wanted =
            paintRows > 0 ? RoundUp(paintRows, LUMA_ROWS) : BAND_BYTES / pitch / LUMA_ROWS * LUMA_ROWS;
        bandRows = std::clamp<int64_t>(wanted, LUMA_ROWS, RoundUp(height, LUMA_ROWS));
        pieceRows = paintRows > 0 ? paintRows : bandRows;
        static thread_local RawBuffer canvas;
        band = CanvasOrigin(canvas.Get(CanvasBytes(bandRows, pitch)), pitch);
        lumaRows.resize(static_cast<size_t>(bandRows));
        chroma.assign(static_cast<size_t>(RoundUp(CeilDiv(width, 2), BLOCK)), GREY_CHROMA);
        chromaRows.assign(static_cast<size_t>(CHROMA_ROWS), chroma.data());
    }

    // Whether the started encoder reads no further than these rows reach.
    bool Fit(const jpeg_compress_struct& info) const
    {
        if (info.num_components != 3 || info.max_v_samp_factor * BLOCK != LUMA_ROWS) {
            return false;
        }
        const jpeg_component_info* c = info.comp_info;
        const auto chromaWidth = static_cast<int64_t>(chroma.size());
        return c[0].v_samp_factor * BLOCK == LUMA_ROWS && c[0].width_in_blocks * BLOCK <= stride &&
               c[1].v_samp_factor * BLOCK == CHROMA_ROWS && c[1].width_in_blocks * BLOCK <= chromaWidth &&
               c[2].v_samp_factor * BLOCK == CHROMA_ROWS && c[2].width_in_blocks * BLOCK <= chromaWidth;
    }

    // Paints and pads the band of picture rows from top on; returns how many rows of the
    // picture it holds. LumaRows() then has whole iMCU rows for all of them.
    int64_t Fill(int64_t top) noexcept
    {
        const int64_t count = std::min(bandRows, height - top);
        for (int64_t done = 0; done < count; done += pieceRows) {
            painter.Paint(top + done, std::min(pieceRows, count - done), band + done * pitch, pitch);
        }
        if (stride > width) {
            for (int64_t i = 0; i < count; ++i) {
                unsigned char* const row = band + i * pitch;
                std::memset(row + width, row[width - 1], static_cast<size_t>(stride - width));
            }
        }
        for (int64_t i = 0; i < bandRows; ++i) {
            lumaRows[static_cast<size_t>(i)] = band + std::min(i, count - 1) * pitch;
        }
        return count;
    }

    JSAMPARRAY LumaRows() { return lumaRows.data(); }
    JSAMPARRAY ChromaRows() { return chromaRows.data(); }

private:
    BandPainter& painter;
    int64_t width;
    int64_t height;
    int64_t stride; // of the rows the encoder reads
    int64_t pitch;  // of the rows in memory
    int64_t bandRows = LUMA_ROWS;
    int64_t pieceRows = LUMA_ROWS;
    unsigned char* band = nullptr;
    std::vector<JSAMPROW> lumaRows;
    std::vector<unsigned char> chroma;
    std::vector<JSAMPROW> chromaRows;
};

// libjpeg reports errors by calling error_exit, which must not return; ours jumps back to
// the encoding function instead of ending the process.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is one to the whole
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void KeepQuiet(j_common_ptr)
{
}

[[noreturn]] void FailWrite(j_compress_ptr info)
{
    info->err->msg_code = JERR_FILE_WRITE;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    std::abort(); // error_exit does not return
}

// Output gathered in large pieces: most pictures take a single write to the sink, where the
// library's stdio destination would make several.
struct SinkOutput {
    jpeg_destination_mgr manager; // first, so libjpeg's pointer to it is one to the whole
    IByteSink* sink = nullptr;
    unsigned char* buffer = nullptr; // OUTPUT_BYTES
};

void StartOutput(j_compress_ptr info)
{
    auto* out = reinterpret_cast<SinkOutput*>(info->dest);
    out->manager.next_output_byte = out->buffer;
    out->manager.free_in_buffer = OUTPUT_BYTES;
}

boolean FlushOutput(j_compress_ptr info)
{
    auto* out = reinterpret_cast<SinkOutput*>(info->dest);
    if (!out->sink->WriteBytes(out->buffer, OUTPUT_BYTES)) {
        FailWrite(info);
    }
    StartOutput(info);
    return TRUE;
}

void FinishOutput(j_compress_ptr info)
{
    auto* out = reinterpret_cast<SinkOutput*>(info->dest);
    const size_t used = OUTPUT_BYTES - out->manager.free_in_buffer;
    if (!out->sink->WriteBytes(out->buffer, used)) {
        FailWrite(info);
    }
}

#if SOFTKEY_REUSE_FLAT_BLOCKS
// Most blocks of a picture are plain paper and every chroma block is flat grey, and the
// library's DCT gives a flat block of a component the same coefficients every time. Its
// forward DCT is wrapped to transform the first flat block of each value and hand out
// copies of the result after that, which takes over a third off the encoding; the file
// cannot differ, as every coefficient still comes from the library.
struct FlatBlocks {
    decltype(jpeg_forward_dct::forward_DCT) transform = nullptr;
    struct Known {
        int value = -1; // none yet
        JBLOCK coefficients;
    } known[MAX_COMPONENTS];
};

void TransformBlocks(j_compress_ptr info, jpeg_component_info* component, JSAMPARRAY samples, JBLOCKROW blocks,
                     JDIMENSION startRow, JDIMENSION startColumn, JDIMENSION count)
{
    auto* flat = static_cast<FlatBlocks*>(info->client_data);
    const JSAMPROW* rows = samples + startRow;
    for (JDIMENSION b = 0; b < count; ++b) {
        const JDIMENSION column = startColumn + b * DCTSIZE;
        uint64_t eight;
        std::memcpy(&eight, rows[0] + column, sizeof eight);
        const uint64_t same = (eight & 0xFF) * 0x0101010101010101u; // its first sample eight times
        bool isFlat = eight == same;
        for (int r = 1; r < DCTSIZE && isFlat; ++r) {
            std::memcpy(&eight, rows[r] + column, sizeof eight);
            isFlat = eight == same;
        }
        if (!isFlat) {
            flat->transform(info, component, samples, blocks + b, startRow, column, 1);
            continue;
        }
        FlatBlocks::Known& known = flat->known[component->component_index];
        const auto value = static_cast<int>(same & 0xFF);
        if (known.value != value) {
            flat->transform(info, component, samples, &known.coefficients, startRow, column, 1);
            known.value = value;
        }
        std::memcpy(blocks[b], known.coefficients, sizeof(JBLOCK));
    }
}
#else
struct FlatBlocks { };
#endif

struct JpegJob {
    jpeg_compress_struct compressor;
    JpegErrors errors;
    SinkOutput output;
    FlatBlocks flat;
};

// longjmp skips destructors, so this frame holds only plain values; what outlives a jump
// (the job, the bands) belongs to the caller.
bool EncodeBands(JpegJob& job, JDIMENSION width, JDIMENSION height, RawBands& bands)
{
    jpeg_compress_struct* const info = &job.compressor;
    info->err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = JumpBack;
    job.errors.manager.output_message = KeepQuiet;
    if (setjmp(job.errors.jump) != 0) {
        jpeg_destroy_compress(info);
        return false;
    }
    jpeg_create_compress(info);
    job.output.manager.init_destination = StartOutput;
    job.output.manager.empty_output_buffer = FlushOutput;
    job.output.manager.term_destination = FinishOutput;
    info->dest = &job.output.manager;
    info->image_width = width;
    info->image_height = height;
    // Set up as for RGB rows, so that markers, tables and sampling are those of the RGB
    // path; only the planes come from us.
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, JPEG_QUALITY, TRUE);
    info->raw_data_in = TRUE;
    jpeg_start_compress(info, TRUE);
    if (!bands.Fit(*info)) {
        jpeg_destroy_compress(info);
        return false;
    }
#if SOFTKEY_REUSE_FLAT_BLOCKS
    job.flat.transform = info->fdct->forward_DCT;
    info->client_data = &job.flat;
    info->fdct->forward_DCT = TransformBlocks;
#endif
    JSAMPARRAY planes[3] = {nullptr, bands.ChromaRows(), bands.ChromaRows()};
    while (info->next_scanline < info->image_height) {
        const int64_t count = bands.Fill(info->next_scanline);
        for (int64_t done = 0; done < count; done += LUMA_ROWS) {
            planes[0] = bands.LumaRows() + done;
            if (jpeg_write_raw_data(info, planes, LUMA_ROWS) != LUMA_ROWS) {
                // Our destination never suspends; anything short is an error.
                jpeg_destroy_compress(info);
                return false;
            }
        }
    }
    jpeg_finish_compress(info);
    jpeg_destroy_compress(info);
    return true;
}

} // namespace

// Everything an encoding needs, allocated before the encoder starts.
struct JpegPictureWriter::Job {
    Job(std::span<const InkPoint> points, const Rect& bounds, int divisor, int64_t width, int64_t height,
        int64_t paintRows)
        : jpegWidth(static_cast<JDIMENSION>(std::clamp<int64_t>(width, 0, PICTURE_MAX_SIDE + 1))),
          jpegHeight(static_cast<JDIMENSION>(std::clamp<int64_t>(height, 0, PICTURE_MAX_SIDE + 1))),
          painter(points, bounds, divisor, std::clamp<int64_t>(width, 0, PICTURE_MAX_SIDE),
                  std::clamp<int64_t>(height, 0, PICTURE_MAX_SIDE)),
          bands(painter, std::clamp<int64_t>(width, 0, PICTURE_MAX_SIDE),
                std::clamp<int64_t>(height, 0, PICTURE_MAX_SIDE), paintRows),
          output(new unsigned char[OUTPUT_BYTES])
    {
    }

    // Sides the encoder refuses still go to it, so that it is the one to refuse them, but
    // one past its limit is enough for that, and the buffers stay sized for a valid picture.
    JDIMENSION jpegWidth;
    JDIMENSION jpegHeight;
    BandPainter painter;
    RawBands bands;
    std::unique_ptr<unsigned char[]> output;
    JpegJob encoder{};
};

JpegPictureWriter::JpegPictureWriter(std::span<const InkPoint> points, const Rect& bounds, int divisor,
                                     int64_t paintRows)
    : job(std::make_unique<Job>(points, bounds, divisor, PictureWidth(bounds, divisor), PictureHeight(bounds, divisor),
                                std::max<int64_t>(paintRows, 0)))
{
}

JpegPictureWriter::~JpegPictureWriter() = default;

bool JpegPictureWriter::Encode(IByteSink& out)
{
    job->encoder.output.sink = &out;
    job->encoder.output.buffer = job->output.get();
    return EncodeBands(job->encoder, job->jpegWidth, job->jpegHeight, job->bands);
}

void JpegPictureWriter::PaintOnly()
{
    const int64_t width = job->jpegWidth;
    const int64_t height = job->jpegHeight;
    if (!PictureFits(width, height)) {
        return;
    }
    int64_t top = 0;
    while (top < height) {
        top += job->bands.Fill(top);
    }
}

} // namespace softkey
