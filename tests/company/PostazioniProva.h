#pragma once
// Two workstations on one test database, in one process: each with its own connection and
// its own user ("mario" and "luigi"). A() and B() make one of them the program's primary
// connection and host. The locks of both live in gRsLock, which goes with the object.

#include "common/DbProva.h"
#include "common/MenuClientFinto.h"
#include "company/BloccoRecord.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"

#include <memory>
#include <utility>

class Postazioni {
public:
    explicit Postazioni(DbProva& db)
        : m_connAltra(db.NuovaConnessione()), m_hostPrima(gMenuClient) {
        hostA.utente = QStringLiteral("mario");
        hostB.utente = QStringLiteral("luigi");
        gMenuClient = &hostA;
    }
    ~Postazioni() {
        gRsLock.reset();
        gsKeyLock.clear();
        A();
        gMenuClient = m_hostPrima;
    }
    Postazioni(const Postazioni&) = delete;
    Postazioni& operator=(const Postazioni&) = delete;

    void A() {
        if (m_suB) {
            std::swap(gConn, m_connAltra);
            m_suB = false;
        }
        gMenuClient = &hostA;
    }
    void B() {
        if (!m_suB) {
            std::swap(gConn, m_connAltra);
            m_suB = true;
        }
        gMenuClient = &hostB;
    }

    MenuClientFinto hostA;
    MenuClientFinto hostB;

private:
    std::unique_ptr<GestConnessione> m_connAltra;
    MenuClient* m_hostPrima;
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

    int16_t Esegui() {
        return BloccaRecord(stato, tipo, anno, numero, nuovo, messaggio, chiave, descrizione,
                            utente, gestione, varie, soloTest, padreTipo, padreAnno, padreNumReg,
                            stessoUtente, statoLetto);
    }
};
