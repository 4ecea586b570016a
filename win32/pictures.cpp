/*
 * Decodes a picture carried as a raw-data resource into a 32-bit, top-down DIB section through the
 * system's imaging component, and can wrap such a bitmap into an icon. Held releases each COM
 * object at the end of its scope, so every early return frees whatever was made before it.
 */
#include "win32/pictures.h"
#include "win32/formbuilder.h"

#include <wincodec.h>

#include <vector>

namespace olk::win32 {

namespace {

// A COM object let go of at the end of the scope.
template <typename Interface> class Held {
public:
    // Starts empty; a creating call fills it through Out.
    Held() = default;
    ~Held()
    {
        if (object_)
            object_->Release();
    }
    // Not copyable, so no object is released twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // The slot a creating call writes its new object into; each Held here is filled only once.
    Interface** Out() { return &object_; }
    Interface* operator->() const { return object_; }
    Interface* Get() const { return object_; }

private:
    Interface* object_ = nullptr;
};

} // namespace

HBITMAP LoadPicture(std::string_view resourceName)
{
    const std::wstring name = Wide(resourceName);
    HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found)
        return nullptr;
    // The resource's bytes stay mapped as long as the module does, so the stream can read them in
    // place.
    auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(nullptr, found)));
    const DWORD size = SizeofResource(nullptr, found);

    Held<IWICImagingFactory> factory;
    Held<IWICStream> stream;
    Held<IWICBitmapDecoder> decoder;
    Held<IWICBitmapFrameDecode> frame;
    Held<IWICBitmapSource> pixels;
    UINT width = 0, height = 0;
    // Each step runs only if every step before it succeeded, through the short-circuit of ||. The
    // first failure returns null, and the Helds release what was made. On a thread without COM
    // started, CoCreateInstance fails, so the result is null. Only the first frame is taken, and
    // it is converted to 32-bit BGRA whatever the file's own format is.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Out()))) ||
        FAILED(factory->CreateStream(stream.Out())) || FAILED(stream->InitializeFromMemory(bytes, size)) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), pixels.Out())) ||
        FAILED(pixels->GetSize(&width, &height)))
        return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height); // top row first, as the decoder gives them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // With DIB_RGB_COLORS and no device context, bits receives the section's own memory, which the
    // copy below fills directly.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Each row is width*4 bytes with no padding, since 32-bit rows are already DWORD-aligned: a
    // 10x3 picture copies 120 bytes in rows of 40. When the section could not be made, bitmap is
    // null and is returned as it is.
    if (bitmap && FAILED(pixels->CopyPixels(nullptr, width * 4, width * 4 * height, static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HICON LoadPictureIcon(std::string_view resourceName)
{
    HBITMAP colour = LoadPicture(resourceName);
    if (!colour)
        return nullptr;
    BITMAP size{};
    // Only the bitmap's width and height are read here.
    GetObjectW(colour, sizeof size, &size);
    // The picture's own alpha says what shows; the mask, all clear, hides nothing.
    const std::vector<BYTE> clear(std::size_t((size.bmWidth + 15) / 16 * 2) * std::size_t(size.bmHeight), 0);
    // A monochrome bitmap's rows are padded to 16 bits, and the size of clear allows for this: a
    // picture 20 pixels wide has (20+15)/16*2 = 4 bytes a row.
    HBITMAP mask = CreateBitmap(size.bmWidth, size.bmHeight, 1, 1, clear.data());
    // TRUE makes an icon rather than a cursor, so the two hotspot fields are unused.
    ICONINFO parts{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&parts);
    // The icon holds its own copies of both bitmaps, so these two are deleted whether or not the
    // icon was made.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

} // namespace olk::win32
