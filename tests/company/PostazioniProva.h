#pragma once
// Two workstations on one test database, in one process: each with its own connection and
// its own user ("mario" and "luigi"), as a company context of its own. A() and B() choose the
// one Az() gives. The locks of both live in gRsLock, which goes with the object.

#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "suite/db/GestRecordset.h"

#include <memory>

class Postazioni {
public:
    explicit Postazioni(DbProva& db) : m_connAltra(db.NuovaConnessione()) {
        hostA.utente = QStringLiteral("mario");
        hostB.utente = QStringLiteral("luigi");
        m_a.db = db.Base();
        m_a.host = &hostA;
        m_b.db = BaseDati(*m_connAltra, db.Nome());
        m_b.host = &hostB;
    }
    Postazioni(const Postazioni&) = delete;
    Postazioni& operator=(const Postazioni&) = delete;

    void A() { m_suB = false; }
    void B() { m_suB = true; }
    // The workstation chosen last (A at first).
    const ContestoAzienda& Az() const { return m_suB ? m_b : m_a; }

    MenuClientFinto hostA;
    MenuClientFinto hostB;

private:
    std::unique_ptr<GestConnessione> m_connAltra;
    // The locks of both, closed before the second connection goes.
    GlobaleProva<std::unique_ptr<GestRecordset>> m_rsLock{gRsLock, nullptr};
    GlobaleProva<QString> m_keyLock{gsKeyLock, QString()};
    ContestoAzienda m_a;
    ContestoAzienda m_b;
    bool m_suB = false;
};

// One call of BloccaRecord with the arguments a quote lock uses; tests change what they need.
struct Blocco {
    QString stato = QStringLiteral("0");
    QString tipo = QStringLiteral("P");
    int16_t anno = 2026;
    int32_t numero = 15;
    bool nuovo = true;
    bool messaggio = true;
    QString chiave;
    QString descrizione = QStringLiteral("Il Preventivo ");
    QString utente;
    QString gestione = QStringLiteral("P");
    QString varie;
    bool soloTest = false;
    QString padreTipo;
    int16_t padreAnno = 0;
    int32_t padreNumReg = 0;
    int16_t stessoUtente = 0;
    QString statoLetto;

    int16_t Esegui(const ContestoAzienda& az) {
        return BloccaRecord(az, stato, tipo, anno, numero, nuovo, messaggio, chiave, descrizione,
                            utente, gestione, varie, soloTest, padreTipo, padreAnno, padreNumReg,
                            stessoUtente, statoLetto);
    }
};
