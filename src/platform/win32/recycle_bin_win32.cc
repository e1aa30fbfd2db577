/*
 * Moves a list of items to the Recycle Bin with no dialogs. It first tries IFileOperation with a
 * progress sink that cancels any delete not marked for recycling. Otherwise it uses
 * SHFileOperationW on one shell path, after checking that the drive's Recycle Bin answers a query.
 * RecycleWithFileOperation returns nullopt whenever its route is unavailable, and that is the
 * signal for RecycleItems to take the fallback. Whatever either route reports, RecycleItems then
 * checks every item on disk and reports kNone only when none remains.
 */
#include "platform/win32/recycle_bin_win32.h"

#include "platform/win32/windows_win32.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>

#include "platform/win32/com_ptr_win32.h"

namespace veltrane {
namespace {

// FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI |
// FOF_ALLOWUNDO: no dialog of any kind, into the Recycle Bin.
constexpr FILEOP_FLAGS kRecycleFlags = 0x654;

// Refuses every delete that the shell would not send to the Recycle Bin
// (an item too large for it, a drive without one), so that the operation
// skips that item instead of destroying it.
class RecycleOnlySink final : public IFileOperationProgressSink {
 public:
  // IUnknown; the sink lives on the caller's stack for the operation.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFileOperationProgressSink)) {
      *object = static_cast<IFileOperationProgressSink*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // There is no reference count: Release never frees the sink. It lives until
  // RecycleWithFileOperation returns, after Unadvise has detached it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
    // A delete without the recycle flag would destroy the item. Returning a failure here cancels
    // that one item, and the flag below keeps the refusal visible even if PerformOperations still
    // succeeds.
    if ((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) return S_OK;
    refusedPermanentDelete_ = true;
    return HRESULT_FROM_WIN32(ERROR_CANCELLED);
  }
  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem*) override {
    // Only the first failed delete is kept. Returning S_OK lets the operation go on with the
    // remaining items.
    if (FAILED(result) && firstFailure_ == S_OK) firstFailure_ = result;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

  bool RefusedPermanentDelete() const { return refusedPermanentDelete_; }
  HRESULT FirstFailure() const { return firstFailure_; }

 private:
  bool refusedPermanentDelete_ = false;
  HRESULT firstFailure_ = S_OK;
};

// Only access-denied and not-found codes keep their meaning. Every other HRESULT becomes kOther.
PlatformError FromHresult(HRESULT result) {
  if (result == HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) || result == E_ACCESSDENIED) {
    return PlatformError::kAccessDenied;
  }
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)) {
    return PlatformError::kNotFound;
  }
  return PlatformError::kOther;
}

// nullopt when the shell has no usable IFileOperation (nothing was done).
std::optional<PlatformError> RecycleWithFileOperation(const std::vector<std::wstring>& items) {
  ComPtr<IFileOperation> operation;
  // A failure here means no IFileOperation at all, so nothing has been touched and the fallback
  // may run.
  if (FAILED(CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                              operation.ReceiveVoid()))) {
    return std::nullopt;
  }
  HRESULT result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI |
                                                FOF_NOCONFIRMMKDIR | FOFX_EARLYFAILURE);
  // E_NOTIMPL is read as an unusable implementation and also leads to the fallback. Any other
  // failure is a real error and ends here.
  if (result == E_NOTIMPL) return std::nullopt;
  if (FAILED(result)) return PlatformError::kOther;
  RecycleOnlySink sink;
  DWORD cookie = 0;
  result = operation->Advise(&sink, &cookie);
  // Without the sink nothing guards against a delete for good.
  if (FAILED(result)) return std::nullopt;
  // Every item is queued before anything runs, so a bad path stops the call before any item moves.
  for (const std::wstring& item : items) {
    ComPtr<IShellItem> shellItem;
    result = SHCreateItemFromParsingName(item.c_str(), nullptr, IID_IShellItem, shellItem.ReceiveVoid());
    if (FAILED(result)) {
      // Each early return after Advise detaches the sink first, since the sink dies with this
      // frame.
      operation->Unadvise(cookie);
      return FromHresult(result);
    }
    result = operation->DeleteItem(shellItem.Get(), nullptr);
    if (result == E_NOTIMPL) {
      operation->Unadvise(cookie);
      return std::nullopt;
    }
    if (FAILED(result)) {
      operation->Unadvise(cookie);
      return PlatformError::kOther;
    }
  }
  // All queued deletes run in this one call, and the sink's callbacks fire during it.
  result = operation->PerformOperations();
  operation->Unadvise(cookie);
  if (result == E_NOTIMPL) return std::nullopt;
  BOOL aborted = FALSE;
  // aborted stays FALSE if this query itself fails, because it was initialised before the call.
  operation->GetAnyOperationsAborted(&aborted);
  // The checks run in this order: a refused permanent delete, then the overall result, then the
  // first per-item failure, then an abort. A refusal therefore reports kOther even when everything
  // else succeeded.
  if (sink.RefusedPermanentDelete()) return PlatformError::kOther;
  if (FAILED(result)) return FromHresult(result);
  if (FAILED(sink.FirstFailure())) return FromHresult(sink.FirstFailure());
  if (aborted) return PlatformError::kOther;
  return PlatformError::kNone;
}

// "C:\" for "C:\x\y"; "\\server\share\" for a UNC path.
std::wstring DriveRoot(const std::wstring& path) {
  // Example: "C:\x\y" has ':' at index 1, so the first three characters "C:\" are the root.
  if (path.size() >= 3 && path[1] == L':') return path.substr(0, 3);
  const size_t server = path.find(L'\\', 2);
  const size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
  // Example: in "\\srv\shr\a" the separators after index 2 sit at 5 and 9, giving substr(0, 10) =
  // "\\srv\shr\". With no separator after the share, a backslash is appended to the whole path.
  return share == std::wstring::npos ? path + L"\\" : path.substr(0, share + 1);
}

PlatformError RecycleWithFileOperationStruct(const std::wstring& shellFrom) {
  SHQUERYRBINFO binInfo{};
  binInfo.cbSize = sizeof(binInfo);
  // When the drive's Recycle Bin does not answer, nothing is deleted, so this route never runs
  // where items could be destroyed instead of recycled.
  if (FAILED(SHQueryRecycleBinW(DriveRoot(shellFrom).c_str(), &binInfo))) return PlatformError::kOther;
  // A list of one path, ended by two NULs.
  std::wstring from = shellFrom;
  // The explicit second NUL is needed because c_str() supplies only one terminator after the
  // string's last character.
  from.push_back(L'\0');
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = nullptr;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = kRecycleFlags;
  const int result = SHFileOperationW(&operation);
  // SHFileOperationW returns 0 on success. Any other code, or any aborted item, is reported as
  // kOther.
  if (result == ERROR_ACCESS_DENIED) return PlatformError::kAccessDenied;
  if (result != 0 || operation.fAnyOperationsAborted) return PlatformError::kOther;
  return PlatformError::kNone;
}

// Any attributes at all count, so both files and folders are seen as still present.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

PlatformError RecycleItems(const std::vector<std::wstring>& items, const std::wstring& shellFrom) {
  // An empty list needs no shell call and is reported as done.
  if (items.empty()) return PlatformError::kNone;
  std::optional<PlatformError> result = RecycleWithFileOperation(items);
  // The fallback runs only when IFileOperation was unusable, never after it reported an error of
  // its own.
  if (!result) result = RecycleWithFileOperationStruct(shellFrom);
  for (const std::wstring& item : items) {
    // Disk state decides the result. A reported kAccessDenied with an item left stays
    // kAccessDenied, and kNone with an item left becomes kOther. An error with every item gone
    // falls through to kNone.
    if (Exists(item)) return *result == PlatformError::kNone ? PlatformError::kOther : *result;
  }
  return PlatformError::kNone;
}

}  // namespace veltrane
