/*
 * Keeps the host file's INI values under a table of changes made while the program runs. Each
 * lookup checks that table first, keyed by the lower-cased section and key, and otherwise uses the
 * values loaded from the file at construction. Relative paths are resolved against the host file's
 * folder, and a command line is split into arguments at its /NAME: fields.
 */
#include "FileHost.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

FileHost::FileHost(const QString& percorso)
    : m_cartella(QFileInfo(percorso).absolutePath()), m_ini(FileIni::carica(percorso)) {}

// Both parts are lower-cased and joined by a newline, so imposta("Host","Utente",…) and a later
// lookup of "HOST","utente" hit the same change.
QString FileHost::chiaveCambio(QStringView sezione, QStringView chiave) {
    return sezione.toString().toLower() + u'\n' + chiave.toString().toLower();
}

std::optional<QString> FileHost::valore(QStringView sezione, QStringView chiave) const {
    if (const auto it = m_cambi.constFind(chiaveCambio(sezione, chiave)); it != m_cambi.cend()) {
        return *it;
    }
    return m_ini.valore(sezione, chiave);
}

QString FileHost::leggi(QStringView sezione, QStringView chiave, const QString& predefinito) const {
    return valore(sezione, chiave).value_or(predefinito);
}

void FileHost::imposta(const QString& sezione, const QString& chiave, const QString& valore) {
    m_cambi.insert(chiaveCambio(sezione, chiave), valore);
}

// Splits at the first dot and the first equals sign: "a.b.c= x" gives section "a", key "b.c" and
// value " x" (value untrimmed). It returns false for a leading dot, for "a=b.c" (equals before the
// dot) and for "a.=x" (empty key).
bool FileHost::impostaDaTesto(QStringView testo) {
    const qsizetype punto = testo.indexOf(u'.');
    const qsizetype uguale = testo.indexOf(u'=');
    if (punto <= 0 || uguale <= punto + 1) {
        return false;
    }
    imposta(testo.left(punto).trimmed().toString(),
            testo.mid(punto + 1, uguale - punto - 1).trimmed().toString(),
            testo.mid(uguale + 1).toString());
    return true;
}

QString FileHost::percorso(const QString& p) const {
    if (p.isEmpty()) {
        return p;
    }
    return QDir::cleanPath(QDir(m_cartella).absoluteFilePath(p));
}

// The text before the first field is kept as one field when not blank. "/F:frm a /P:x y" gives
// "/F:frm a" and "/P:x y", while "a/F:x" has no blank before the slash and stays whole.
QStringList DividiRigaComando(const QString& riga) {
    static const QRegularExpression campoRe(QStringLiteral(R"((?:^|\s)(/[A-Za-z0-9_]+:))"));
    QStringList campi;
    qsizetype inizio = 0;
    auto it = campoRe.globalMatch(riga);
    while (it.hasNext()) {
        const qsizetype da = it.next().capturedStart(1);
        const QString prima = riga.mid(inizio, da - inizio).trimmed();
        if (!prima.isEmpty()) {
            campi << prima;
        }
        inizio = da;
    }
    const QString ultimo = riga.mid(inizio).trimmed();
    if (!ultimo.isEmpty()) {
        campi << ultimo;
    }
    return campi;
}
