/*
 * Hands out this object's six services together as one Platform.
 */
#include "platform/win32/win32_platform.h"

namespace veltrane {

Platform Win32Platform::Get() { return Platform{registry_, files_, system_, clock_, shell_, processes_}; }

}  // namespace veltrane
