/*
 * Checks where the host socket path is created. A private, absolute XDG_RUNTIME_DIR is used when
 * it fits. Otherwise the path goes under TMPDIR in a folder carrying the effective user id. /tmp
 * is the fallback when no candidate is fit or the path would be too long. Ambiente changes
 * environment variables for one test and restores them on destruction. CartellaCreata creates a
 * path, checks the length limit and the 0700 folder, and removes it.
 */
#include "suite/host/SocketHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Sets environment variables for one test and puts them back.
class Ambiente {
public:
    // The old value is saved before the change so the destructor can put it back.
    void imposta(const char* nome, const QByteArray& valore) {
        salva(nome);
        qputenv(nome, valore);
    }
    void togli(const char* nome) {
        salva(nome);
        qunsetenv(nome);
    }
    // Each saved variable gets its earlier value again, or is unset if it was unset before.
    ~Ambiente() {
        for (const auto& [nome, valore] : m_prima) {
            if (valore) {
                qputenv(nome, *valore);
            } else {
                qunsetenv(nome);
            }
        }
    }

private:
    // An unset variable is saved as nullopt, so it is removed again rather than restored as an
    // empty value.
    void salva(const char* nome) {
        m_prima.emplace_back(nome, qEnvironmentVariableIsSet(nome)
                                       ? std::optional<QByteArray>(qgetenv(nome))
                                       : std::nullopt);
    }
    // Names are kept as raw pointers; the callers pass string literals, which outlive the object.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_prima;
};

// Masking with 07777 keeps the permission bits plus the setuid, setgid and sticky bits and drops
// the file type. A path stat cannot read yields 0, since st starts zeroed.
mode_t Permessi(const QString& percorso) {
    struct stat st {};
    ::stat(QFile::encodeName(percorso).constData(), &st);
    return st.st_mode & 07777;
}

// Makes the socket path, checks what every socket folder must be, and returns its folder.
QString CartellaCreata() {
    const QString percorso = CreaPercorsoSocketHost();
    const QString cartella = QFileInfo(percorso).path();
    // The limit applies to the encoded byte length, not to the QString character count.
    EXPECT_LE(QFile::encodeName(percorso).size(), kLunghezzaMassimaSocket);
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    EXPECT_EQ(Permessi(cartella), 0700u) << cartella.toStdString();
    RimuoviPercorsoSocketHost(percorso);
    // Removing the socket path must remove its folder too.
    EXPECT_FALSE(QFileInfo::exists(cartella));
    return cartella;
}

// The directory is made owner-only so that it counts as private.
TEST(SocketHost, SottoXdgRuntimeDirQuandoEPrivata) {
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Ambiente a;
    a.imposta("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString cartella = CartellaCreata();
    EXPECT_EQ(QFileInfo(cartella).path(), runtime.path());
    EXPECT_TRUE(QFileInfo(cartella).fileName().startsWith("menuhost-"));
}

TEST(SocketHost, SenzaXdgNellaCartellaTemporaneaColNumeroUtente) {
    QTemporaryDir temp;
    Ambiente a;
    a.togli("XDG_RUNTIME_DIR");  // as for root
    a.imposta("TMPDIR", QFile::encodeName(temp.path()));
    const QString cartella = CartellaCreata();
    EXPECT_EQ(QFileInfo(cartella).path(), temp.path());
    EXPECT_TRUE(
        QFileInfo(cartella).fileName().startsWith(QStringLiteral("menuhost-%1-").arg(::geteuid())));
}

// Each XDG candidate is unfit in turn: too long, writable by others, missing, or relative. TMPDIR
// points at the too-long folder, so it is refused as well and only /tmp is left.
TEST(SocketHost, CartelleInadatteOTroppoLungheLascianoIlPostoATmp) {
    QTemporaryDir base;
    // Too long for a socket path.
    const QString lunga = base.path() + u'/' + QString(90, u'x');
    ASSERT_TRUE(QDir().mkpath(lunga));
    QFile::setPermissions(lunga, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Others may write there.
    const QString aperta = base.filePath("aperta");
    ASSERT_TRUE(QDir().mkpath(aperta));
    ::chmod(QFile::encodeName(aperta).constData(), 0777);
    for (const QString& xdg : {lunga, aperta, base.filePath("manca"), QStringLiteral("relativa")}) {
        // A new Ambiente in each iteration restores both variables before the next candidate.
        Ambiente a;
        a.imposta("XDG_RUNTIME_DIR", QFile::encodeName(xdg));
        a.imposta("TMPDIR", QFile::encodeName(lunga));
        EXPECT_EQ(QFileInfo(CartellaCreata()).path(), "/tmp") << xdg.toStdString();
    }
}

}  // namespace
