/*
 * Sends transactions and schema checks to the primary connection or to a given one. An empty
 * option becomes 0 and an empty database name becomes gsNomeDb before UtilDbase or BaseDati sees
 * them. Commit and rollback act on the scope that IniziaTransazione returned, so the scope alone
 * decides which transaction they end.
 */
#include "frame/Transazioni.h"

#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/BaseDati.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"

namespace {

// With usaPrincipale set, the passed connection plays no part. A null result raises ErrDriver
// instead of being dereferenced.
GestConnessione& Connessione(GestConnessione* connessione, bool usaPrincipale) {
    GestConnessione* c = usaPrincipale ? gConn.get() : connessione;
    if (!c) {
        throw Errore(ErrDriver, QStringLiteral("Nessuna connessione al database"),
                     QStringLiteral("Transazioni"));
    }
    return *c;
}

QString NomeDb(const QString& nomeDb) {
    // The test goes through UtilDbase::Vuoto, so what counts as empty is that helper's rule and
    // not only a zero-length text.
    return UtilDbase::Vuoto(nomeDb) ? gsNomeDb : nomeDb;
}

}  // namespace

AmbitoTrans IniziaTransazione(const Variant& opzione, bool flag, GestConnessione* connessione,
                              bool usaPrincipale, const QString& nomeDb) {
    return UtilDbase::IniziaTrans(Connessione(connessione, usaPrincipale),
                                  opzione.isEmpty() ? Variant(0) : opzione, flag, NomeDb(nomeDb));
}

void ConfermaTransazione(AmbitoTrans& ambito, const Variant& opzione, bool flag, GestConnessione*,
                         bool, const QString&) {
    UtilDbase::ConfermaTrans(ambito, opzione.isEmpty() ? Variant(0) : opzione, flag);
}

void AnnullaTransazione(AmbitoTrans& ambito, const Variant& opzione, bool flag, GestConnessione*,
                        bool, const QString&) {
    UtilDbase::AnnullaTrans(ambito, opzione.isEmpty() ? Variant(0) : opzione, flag);
}

void ScriviCampoData(GestRecordset& rs, const QString& chiave, const QString& campo,
                     const Variant& valore) {
    // The placeholder is built once. A date value equal to it, or the exact text "01/01/100", is
    // written as an empty text; any other value is written unchanged.
    static const Data segnaposto = Data::daGma(100, 1, 1);
    const bool vuota = (valore.isTesto() && valore.testo() == QStringLiteral("01/01/100")) ||
                       (valore.tipo() == Variant::Tipo::Data && valore.data() == segnaposto);
    rs.ScriviCampo(chiave, campo, vuota ? Variant(QString()) : valore);
}

bool EsisteCampo(const QString& tabella, const QString& campo, const QString& nomeDb) {
    // Without a primary connection the check gives false straight away, and no BaseDati is built.
    return gConn && BaseDati(*gConn, NomeDb(nomeDb)).EsisteCampo(tabella, campo);
}

bool EsisteTabella(const QString& tabella, const QString& nomeDb) {
    return gConn && BaseDati(*gConn, NomeDb(nomeDb)).EsisteTabella(tabella);
}
