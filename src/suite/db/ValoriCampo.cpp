/*
 * Converts the suite's Variant values into what a column of a given TipoCampo stores, either as a
 * Variant (ValorePerColonna) or straight into a recordset Cella (CellaPerColonna). CellaPerColonna
 * takes a shortcut when the value already has the column's kind, and otherwise goes through
 * ValorePerColonna. ConvertiTipo maps values onto the suite's numeric type codes, and NulloLetto
 * gives what a Null column reads as. The helpers NumeroDa and DataDa read texts as numbers or
 * dates, and raise ErrTipo through NonAdatto when a value does not fit.
 */
#include "suite/db/ValoriCampo.h"

#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <cmath>

namespace {

// Always throws. An array is shown as "(matrice)" because it has no single text to quote in the
// message.
[[noreturn]] void NonAdatto(const Variant& valore, const char* tipo) {
    throw Errore(ErrTipo, DescrizioneErrore(ErrTipo),
                 QStringLiteral("Il valore \"%1\" non è %2")
                     .arg(valore.isArray() ? QStringLiteral("(matrice)") : valore.testo(),
                          QString::fromUtf8(tipo)));
}

// A text is trimmed and read with LeggiNumero. Dates and arrays are refused rather than read
// through Variant::numero, and the remaining kinds go through it.
double NumeroDa(const Variant& valore) {
    if (valore.isTesto()) {
        const auto n = LeggiNumero(valore.testo().trimmed());
        if (!n) {
            NonAdatto(valore, "un numero");
        }
        return *n;
    }
    if (valore.tipo() == Variant::Tipo::Data || valore.isArray()) {
        NonAdatto(valore, "un numero");
    }
    return valore.numero();
}

// Accepts a date as it stands, or a text that Data::daTesto can read. A number is refused like any
// other value.
Data DataDa(const Variant& valore) {
    if (valore.tipo() == Variant::Tipo::Data) {
        return valore.data();
    }
    if (valore.isTesto()) {
        if (const auto d = Data::daTesto(valore.testo())) {
            return *d;
        }
    }
    NonAdatto(valore, "una data");
}

}  // namespace

void ControllaNul(QStringView testo) {
    if (testo.contains(QChar(0))) {
        throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                     QStringLiteral("Un testo contiene il carattere NUL"));
    }
}

// The order matters: Empty, Null and "" become Null before the NUL check and the array test, so an
// empty text never reaches a numeric or date parser.
Variant ValorePerColonna(const Variant& valore, TipoCampo tipo) {
    if (valore.isVuotoONull()) {
        return Variant::Null();
    }
    if (valore.isTesto()) {
        const QString& t = valore.testo();
        if (t.isEmpty()) {
            return Variant::Null();
        }
        ControllaNul(t);
    }
    if (valore.isArray()) {
        NonAdatto(valore, "un valore da salvare");
    }
    switch (tipo) {
        case TipoCampo::Testo:
            // A value of another kind is stored as its Variant::testo form.
            return valore.isTesto() ? valore : Variant(valore.testo());
        case TipoCampo::Intero: {
            // 16- and 32-bit whole numbers are returned as they are. Doubles, amounts, texts and
            // others are rounded and widened to long long.
            if (valore.tipo() == Variant::Tipo::Intero32 ||
                valore.tipo() == Variant::Tipo::Intero16) {
                return valore;
            }
            // std::round rounds half away from zero, so "2.5" gives 3 and -2.5 gives -3. The
            // 9.2e18 bound keeps the cast inside long long's range, and NaN or infinity also
            // raises ErrOverflow.
            const double r = std::round(NumeroDa(valore));
            if (!std::isfinite(r) || std::fabs(r) > 9.2e18) {
                SollevaErrore(ErrOverflow);
            }
            return Variant(static_cast<long long>(r));
        }
        case TipoCampo::Importo:
            if (valore.tipo() == Variant::Tipo::Valuta) {
                return valore;
            }
            if (valore.tipo() == Variant::Tipo::Intero32 ||
                valore.tipo() == Variant::Tipo::Intero16) {
                // Whole numbers go through Currency::daIntero instead of a double.
                return Variant(Currency::daIntero(valore.intero()));
            }
            return Variant(Currency::daDouble(NumeroDa(valore)));
        case TipoCampo::Doppio:
            return valore.tipo() == Variant::Tipo::Doppio ? valore : Variant(NumeroDa(valore));
        case TipoCampo::Data:
            return Variant(DataDa(valore).soloData());
        case TipoCampo::DataOra:
            return Variant(DataDa(valore));
        case TipoCampo::Flag:
            if (valore.tipo() == Variant::Tipo::Flag) {
                return valore;
            }
            // Variant::flag throws Errore for a text it cannot read. That error is replaced by
            // ErrTipo naming the value.
            if (valore.isTesto()) {
                // "Vero"/"True" and numbers; anything else does not fit.
                try {
                    return Variant(valore.flag());
                } catch (const Errore&) {
                    NonAdatto(valore, "un sì/no");
                }
            }
            // Any nonzero number is true; for example 0.5 gives true.
            return Variant(NumeroDa(valore) != 0);
        case TipoCampo::Sconosciuto:
            break;
    }
    // Sconosciuto columns get the value unchanged, after the Null, NUL and array checks above.
    return valore;
}

// Every case not handled in the switch is converted by ValorePerColonna and then built by CellaDa.
// A change to the rules there therefore also reaches this function.
Cella CellaPerColonna(const Variant& valore, TipoCampo tipo, ArenaTesti& arena) {
    // The usual cases, a value already of the column's kind, go straight in.
    switch (valore.tipo()) {
        case Variant::Tipo::Testo:
            if (tipo == TipoCampo::Testo || tipo == TipoCampo::Sconosciuto) {
                const QString t = valore.testo();
                if (t.isEmpty()) {
                    return Cella();
                }
                ControllaNul(t);
                // Codifica sets n to the encoded length. The cell holds a pointer into the arena,
                // so the arena has to outlive the cell.
                uint32_t n = 0;
                const char* p = arena.Codifica(t, n);
                return Cella::DaTesto(p, n);
            }
            break;
        case Variant::Tipo::Intero16:
        case Variant::Tipo::Intero32:
            if (tipo == TipoCampo::Intero) {
                return Cella::DaIntero(valore.intero());
            }
            break;
        case Variant::Tipo::Valuta:
            if (tipo == TipoCampo::Importo) {
                return Cella::DaValuta(valore.valuta());
            }
            break;
        case Variant::Tipo::Doppio:
            if (tipo == TipoCampo::Doppio) {
                return Cella::DaDoppio(valore.numero());
            }
            break;
        case Variant::Tipo::Flag:
            if (tipo == TipoCampo::Flag) {
                return Cella::DaFlag(valore.flag());
            }
            break;
        case Variant::Tipo::Data:
            // A date bound for a date-only column drops its time through soloData. Any other
            // column kind falls through to the slow path.
            if (tipo == TipoCampo::DataOra) {
                return Cella::DaData(valore.data());
            }
            if (tipo == TipoCampo::Data) {
                return Cella::DaData(valore.data().soloData());
            }
            break;
        default:
            break;
    }
    return CellaDa(ValorePerColonna(valore, tipo), arena);
}

// "Empty" here means Empty, Null or "". For codes 2 and 3 the value is read as a double and then
// narrowed by Variant::intero16 or intero; for example "3.7" with code 3 goes to 3.7 and then to
// intero().
Variant ConvertiTipo(const Variant& valore, int codice) {
    const bool vuoto = valore.isVuotoONull() || (valore.isTesto() && valore.testo().isEmpty());
    switch (codice) {
        case 2:
            return vuoto ? Variant(int16_t{0}) : Variant(Variant(NumeroDa(valore)).intero16());
        case 3:
            return vuoto ? Variant(0) : Variant(Variant(NumeroDa(valore)).intero());
        case 4:
        case 5:
            return vuoto ? Variant(0.0) : Variant(NumeroDa(valore));
        case 6:
            if (vuoto) {
                return Variant(Currency());
            }
            return valore.tipo() == Variant::Tipo::Valuta
                       ? valore
                       : Variant(Currency::daDouble(NumeroDa(valore)));
        case 7:
            // A blank value with code 7 gives an empty text, not a date.
            return vuoto ? Variant(QString()) : Variant(DataDa(valore));
        case 8:
            return vuoto ? Variant(QString()) : Variant(valore.testo());
        case 11:
            return vuoto ? Variant(false) : Variant(valore.flag());
        default:
            return valore;
    }
}

// Dates and date-times read a Null back as an empty text, as texts do. Sconosciuto gives an Empty
// Variant.
Variant NulloLetto(TipoCampo tipo) {
    switch (tipo) {
        case TipoCampo::Testo:
        case TipoCampo::Data:
        case TipoCampo::DataOra:
            return Variant(QString());
        case TipoCampo::Intero:
            return Variant(0);
        case TipoCampo::Importo:
            return Variant(Currency());
        case TipoCampo::Doppio:
            return Variant(0.0);
        case TipoCampo::Flag:
            return Variant(false);
        case TipoCampo::Sconosciuto:
            break;
    }
    return Variant();
}
