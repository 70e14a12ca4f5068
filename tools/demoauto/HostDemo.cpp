/*
 * Acts as the in-process menu host, answering each MenuClient query from the host file that the
 * constructor loads once, with relative paths taken against that file's folder. Calls the program
 * makes back to the host are accepted and do nothing. Comando passes on the menu id that Registra
 * last stored, which stays empty until the program registers.
 */
#include "HostDemo.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

HostDemo::HostDemo(const QString& fileHost)
    : m_cartella(QFileInfo(fileHost).absolutePath()), m_ini(::FileIni::carica(fileHost)) {}

QString HostDemo::Percorso(const QString& p) const {
    // An empty value is returned as it is, so a missing FileIni key does not become a path built
    // from the folder.
    return p.isEmpty() ? p : QDir(m_cartella).absoluteFilePath(p);
}

QString HostDemo::RigaComando() const {
    return m_ini.leggi(u"Host", u"RigaComando");
}

Variant HostDemo::Comando(const QString& comando) {
    return EseguiComando(m_idMenu, QString(), comando, Variant());
}

Data HostDemo::DataLavoro() {
    // Blanks around the value are dropped before the ISO parse, so a padded date still reads.
    const QDate d = QDate::fromString(m_ini.leggi(u"Host", u"DataLavoro").trimmed(), Qt::ISODate);
    return Data::daQDate(d.isValid() ? d : QDate::currentDate());
}

QString HostDemo::FileIni() {
    return Percorso(m_ini.leggi(u"Host", u"FileIni"));
}

ParametriLancio HostDemo::ParametriLancio() {
    ::ParametriLancio l;
    l.osParam = m_ini.leggi(u"Lancio", u"osParam");
    l.osChiLancia = m_ini.leggi(u"Lancio", u"osChiLancia");
    l.osKeySecLancia = m_ini.leggi(u"Lancio", u"osKeySecLancia");
    l.osParamLancia = m_ini.leggi(u"Lancio", u"osParamLancia");
    l.osTipoForm = m_ini.leggi(u"Lancio", u"osTipoForm");
    return l;
}

QString HostDemo::NomeTerminale() {
    return m_ini.leggi(u"Host", u"Terminale");
}

QString HostDemo::Utente() {
    return m_ini.leggi(u"Host", u"Utente", qEnvironmentVariable("USER"));
}

Variant HostDemo::LeggiParametro(const QString& nome) {
    static const QString personal = QStringLiteral("Personal.");
    if (nome.startsWith(personal)) {
        // mid(9) drops the nine characters of "Personal.": "Personal.Sez.§Chiave" looks up
        // "Sez.§Chiave". valore tells a missing key apart from an empty one, which leggi does not.
        const std::optional<QString> v = m_ini.valore(u"Personal", QStringView(nome).mid(9));
        return v ? Variant(*v) : Variant(kMarcaPersonalMancante);
    }
    return m_ini.leggi(u"Parametri", nome);
}
