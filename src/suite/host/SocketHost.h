#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <optional>

// Where the host's Unix-domain socket lives and who may be at its other end.

// Socket paths are limited to this many bytes (sun_path less its final NUL).
inline constexpr int kLunghezzaMassimaSocket = 107;

// Creates a new folder that only this user can enter and returns the path of the socket in
// it: under $XDG_RUNTIME_DIR when that is this user's own private folder, else a
// "menuhost-<uid>-XXXXXX" folder in the temp folder, "/tmp" when the temp folder's path is too
// long for a socket. Raises 5 when no folder can be made.
QString CreaPercorsoSocketHost();

// Removes the socket and the folder made for it.
void RimuoviPercorsoSocketHost(const QString& percorsoSocket);

// The effective user id of the process at the other end of a connected Unix socket.
using LettoreUidPeer = std::function<std::optional<uint32_t>(qintptr descrittore)>;
std::optional<uint32_t> UidPeer(qintptr descrittore);

// True when the peer runs under this process's effective user; a peer that cannot be asked is
// refused.
bool PeerStessoUtente(qintptr descrittore, const LettoreUidPeer& lettore = UidPeer);
