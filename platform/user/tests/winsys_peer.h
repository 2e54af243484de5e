#pragma once
// What the test peer program (winsys_peer) understands. It prints "HWND <n>" for
// each window it made, then "READY", and serves its windows until told to quit.
//   winsys_peer serve <title>          one window of class "VlPeer"
//   winsys_peer many <count> <title>   <count> windows
//   winsys_peer tree <title>           <title> with children c1 (with g) and c2,
//                                      then a pop-up and an overlapped window it owns
#include <memory>
#include <string>

#include "platform/user/recordsend.h"
#include "platform/user/winuser.h"

constexpr const wchar_t* kPeerClass = L"VlPeer";
constexpr UINT WM_PEER_ECHO = WM_USER + 1;      // → wParam + lParam
constexpr UINT WM_PEER_SLEEP = WM_USER + 2;     // sleeps wParam ms without pumping
constexpr UINT WM_PEER_RELAY = WM_USER + 3;     // sends WM_PEER_ECHO(1000, lParam) to window wParam, → its answer + 1
constexpr UINT WM_PEER_CRASH = WM_USER + 4;     // aborts the process
constexpr UINT WM_PEER_POSTBACK = WM_USER + 5;  // posts WM_PEER_ANSWER(lParam, own pid) to window wParam
constexpr UINT WM_PEER_ANSWER = WM_USER + 6;
constexpr UINT WM_PEER_QUIT = WM_USER + 8;     // ends the loop
constexpr UINT WM_PEER_REGMSG = WM_USER + 9;   // → RegisterWindowMessage(kPeerSharedMessage)
constexpr UINT WM_PEER_RECORD = WM_USER + 10;  // lParam: a "text" record (std::string) → its checksum
constexpr const wchar_t* kPeerSharedMessage = L"VlE2E_Shared";

// The check value of WM_COPYDATA's data (answered by the peer).
inline LRESULT PeerChecksum(const COPYDATASTRUCT& cds) {
  uint32_t sum = static_cast<uint32_t>(cds.dwData);
  for (DWORD i = 0; i < cds.cbData; ++i) sum = sum * 31 + static_cast<const BYTE*>(cds.lpData)[i];
  return static_cast<LRESULT>(sum);
}

// The "text" record codec both sides register: a std::string as its bytes.
inline void RegisterPeerTextCodec() {
  RegisterRecordCodec(
      "text", {[](const void* record) { return *static_cast<const std::string*>(record); },
               [](const std::string& bytes) -> std::shared_ptr<void> { return std::make_shared<std::string>(bytes); }});
}
inline LRESULT PeerChecksum(const std::string& text) {
  COPYDATASTRUCT cds{0, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
  return PeerChecksum(cds);
}
