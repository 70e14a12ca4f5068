#pragma once

#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

#include <QMap>
#include <QStringList>

// An in-memory menu host for unit tests: parameters by name, answers to commands by command,
// errors by operation, and a record of every call ("Operazione|arg|arg").
class MenuClientFinto : public MenuClient {
public:
    QMap<QString, Variant> parametri;  // by exact name; personal: "Personal.S.§K"
    QMap<QString, Variant> risposte;   // InviaComando replies by command (any case)
    // Keys are the first part of a record, e.g. "Disconnetti", or "LeggiParametro.Personal.S.x"
    // for a single parameter; the value is the number given to SollevaErrore.
    QMap<QString, int> errori;         // operation (or "LeggiParametro.Name") -> number
    QStringList chiamate;              // every call, in order
    bool registraChiamate = true;      // off: `chiamate` stays empty (long benchmark runs)
    ::ParametriLancio lancio;
    QString fileIni;
    QString utente = QStringLiteral("utente");
    QString terminale = QStringLiteral("TERM1");
    Data dataLavoro = Data::daGma(2026, 12, 14);

    void PortaInPrimoPiano(const QString& d) override { registra({"PortaInPrimoPiano", d}); }
    void Disconnetti() override { registra({"Disconnetti"}); }
    void Registra(const QString& a, const QString& b, const QString& c) override {
        registra({"Registra", a, b, c});
    }
    void LanciaProgramma(const QString& a, const QString& b, const QString& c) override {
        registra({"LanciaProgramma", a, b, c});
    }
    Variant InviaComando(const QString& comando, const QString& dest,
                         const std::optional<Variant>& param) override {
        // A missing parameter is recorded as "-", so "InviaComando|Apri|MENU1|-".
        registra({"InviaComando", comando, dest, param ? param->testo() : QStringLiteral("-")});
        // A scan rather than a lookup because QMap keys compare case-sensitively; with no matching
        // key the reply is an empty text.
        for (auto it = risposte.cbegin(); it != risposte.cend(); ++it) {
            if (it.key().compare(comando, Qt::CaseInsensitive) == 0) {
                return it.value();
            }
        }
        return QString();
    }
    void InviaPassaA(const QString& a, const QString& b, const QString& c) override {
        registra({"InviaPassaA", a, b, c});
    }
    Data DataLavoro() override {
        registra({"DataLavoro"});
        return dataLavoro;
    }
    QString FileIni() override {
        registra({"FileIni"});
        return fileIni;
    }
    ::ParametriLancio ParametriLancio() override {
        registra({"ParametriLancio"});
        return lancio;
    }
    QString NomeTerminale() override {
        registra({"NomeTerminale"});
        return terminale;
    }
    QString Utente() override {
        registra({"Utente"});
        return utente;
    }
    void Attiva(const QString& k) override { registra({"Attiva", k}); }
    void RilasciaChiaveSec(const QString& k) override { registra({"RilasciaChiaveSec", k}); }
    Variant LeggiParametro(const QString& nome) override {
        registra({"LeggiParametro", nome});
        // Checked after `registra`, which has already tried the operation-wide "LeggiParametro"
        // key.
        if (const auto it = errori.constFind(QStringLiteral("LeggiParametro.") + nome);
            it != errori.cend()) {
            SollevaErrore(*it, nome);
        }
        if (const auto it = parametri.constFind(nome); it != parametri.cend()) {
            return *it;
        }
        // An unknown "Personal." name gets the missing-personal marker, and any other unknown name
        // gets empty text.
        return nome.startsWith(QStringLiteral("Personal.")) ? Variant(kMarcaPersonalMancante)
                                                            : Variant(QString());
    }

    // Sends the host's command event to the program, as the real host does.
    Variant Comando(const QString& comando, const Variant& param = {},
                    const QString& idMenu = QStringLiteral("MENU1"),
                    const QString& keySec = QString()) {
        // EseguiComando takes the menu and key first, then the command and its parameter.
        return EseguiComando(idMenu, keySec, comando, param);
    }

private:
    void registra(const QStringList& parti) {
        // Recorded before raising, even with recording off, so a test can see which call failed.
        if (const auto it = errori.constFind(parti.front()); it != errori.cend()) {
            chiamate << parti.join(u'|');
            SollevaErrore(*it, parti.front());
        }
        if (registraChiamate) {
            chiamate << parti.join(u'|');
        }
    }
};
