/*
 * Makes a fresh private folder for the host socket and names the socket in it, removes both again,
 * and checks that the process at the other end of a connection runs as this user.
 * CreaPercorsoSocketHost tries $XDG_RUNTIME_DIR first and falls back to the temp folder;
 * RimuoviPercorsoSocketHost undoes that on the path it returned. PeerStessoUtente reads the peer's
 * uid through a reader that can be replaced, UidPeer by default.
 */
#include "suite/host/SocketHost.h"

#include "suite/values/Errore.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const QString kNomeSocket = QStringLiteral("host");

// $XDG_RUNTIME_DIR only when it is an existing folder of this user that nobody else may write.
bool CartellaPrivata(const QString& cartella) {
    if (cartella.isEmpty() || !QDir::isAbsolutePath(cartella)) {
        return false;
    }
    struct stat st {};
    if (::stat(QFile::encodeName(cartella).constData(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool Entra(const QString& cartella) {
    // Bytes are counted as the file system sees them: "/run/user/1000/menuhost" is 23 bytes, and
    // 23 + 1 + 4 + 7 = 35, well within 107.
    return QFile::encodeName(cartella).size() + 1 + QFile::encodeName(kNomeSocket).size() + 7 <=
           kLunghezzaMassimaSocket;  // 7: the "-XXXXXX" mkdtemp adds
}

QString CreaCartella(const QString& modello) {
    QByteArray m = QFile::encodeName(modello);
    if (::mkdtemp(m.data()) == nullptr) {  // mode 0700: only this user can enter
        return {};
    }
    // mkdtemp replaced the X's in place, so m now holds the name of the folder it created.
    return QFile::decodeName(m);
}

}  // namespace

QString CreaPercorsoSocketHost() {
    QString cartella;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString prefissoXdg = xdg + QStringLiteral("/menuhost");
    if (CartellaPrivata(xdg) && Entra(prefissoXdg)) {
        cartella = CreaCartella(prefissoXdg + QStringLiteral("-XXXXXX"));
    }
    if (cartella.isEmpty()) {
        const QString nome = QStringLiteral("/menuhost-%1").arg(::geteuid());
        QString temp = QDir::tempPath();
        if (!Entra(temp + nome)) {
            temp = QStringLiteral("/tmp");
        }
        cartella = CreaCartella(temp + nome + QStringLiteral("-XXXXXX"));
    }
    if (cartella.isEmpty()) {
        // errno still comes from the last mkdtemp, because the fallback runs whenever the first
        // attempt made no folder.
        throw Errore(ErrHostNonAttivo,
                     QStringLiteral("Impossibile creare la cartella del collegamento: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno))),
                     QStringLiteral("menuhost"));
    }
    return cartella + u'/' + kNomeSocket;
}

void RimuoviPercorsoSocketHost(const QString& percorsoSocket) {
    if (percorsoSocket.isEmpty()) {
        return;
    }
    QFile::remove(percorsoSocket);
    // The socket goes first because rmdir removes only an empty folder; a folder that still holds
    // other files is left in place.
    QDir().rmdir(QFileInfo(percorsoSocket).path());
}

std::optional<uint32_t> UidPeer(qintptr descrittore) {
    struct ucred cred {};
    socklen_t lunghezza = sizeof(cred);
    if (descrittore < 0 || ::getsockopt(static_cast<int>(descrittore), SOL_SOCKET, SO_PEERCRED,
                                        &cred, &lunghezza) != 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(cred.uid);
}

bool PeerStessoUtente(qintptr descrittore, const LettoreUidPeer& lettore) {
    // An empty reader, or one that cannot tell, gives no uid, and the peer is refused.
    const auto uid = lettore ? lettore(descrittore) : std::nullopt;
    return uid && *uid == static_cast<uint32_t>(::geteuid());
}
