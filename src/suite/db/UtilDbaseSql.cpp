// The database operations of UtilDbase: literals, transactions, repair.
#include "suite/db/ApriBackend.h"
#include "suite/db/BackendSqlite.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/UtilDbase.h"
#include "suite/db/ValoriCampo.h"

// Type code 0 skips conversion. Any other code goes through ConvertiTipo first, so with code 8 a
// Null becomes "" before the dialect writes the literal.
QString UtilDbase::FormattaSql(const Variant& valore, int tipo) {
    return Dialetto::Letterale(tipo == 0 ? valore : ConvertiTipo(valore, tipo));
}

// The Variant and bool parameters are ignored. The transaction comes from the connection alone,
// for the named database.
AmbitoTrans UtilDbase::IniziaTrans(GestConnessione& conn, const Variant&, bool,
                                   const QString& nomeDb) {
    return conn.IniziaTrans(nomeDb);
}

void UtilDbase::ConfermaTrans(AmbitoTrans& ambito, const Variant&, bool) {
    ambito.Conferma();
}

void UtilDbase::AnnullaTrans(AmbitoTrans& ambito, const Variant&, bool) {
    ambito.Annulla();
}

// Returns 0 and repairs nothing unless the name classifies as an SQLite file. The name is trimmed
// before the repair.
int UtilDbase::RiparaDb(const QString& nomeDb) {
    if (ClassificaNomeDb(nomeDb) != TipoOrigineDb::FileSqlite) {
        return 0;
    }
    return RiparaFileSqlite(nomeDb.trimmed());
}
