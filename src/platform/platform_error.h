// Why a platform operation failed, so that callers can tell "already gone"
// from "refused".
#pragma once

namespace veltrane {

enum class PlatformError { kNone, kNotFound, kAccessDenied, kOther };

}  // namespace veltrane
