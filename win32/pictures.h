#pragma once
// The forms' pictures, which the program carries as resources in the format of their files
// (forms/formtables.rc), decoded by the system's imaging component. The caller owns what it gets.
#include <windows.h>

#include <string_view>

namespace olk::win32 {

// The picture of the resource of that name; null when there is none or it does not decode.
HBITMAP LoadPicture(std::string_view resourceName);
// The picture as an icon; null likewise.
HICON LoadPictureIcon(std::string_view resourceName);

} // namespace olk::win32
