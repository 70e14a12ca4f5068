#pragma once

#include "suite/Variant.h"

#include <QString>
#include <QStringView>
#include <optional>

// The database library's utility object. This part holds its value operations: rounding,
// numbers from values, empty tests, command-line fields, INI reads and files.
class UtilDbase {
public:
    // Rounds to a multiple of passo * 10^potenza: "A" nearest (ties away from zero), "S" up,
    // "I" down, "T" toward zero; the value is first taken to 15 significant digits. A step of
    // 0 or less means no step rounding. Null and Empty round as 0. Modes ignore case; an
    // unknown mode rounds to the nearest.
    static double Arrotonda(const Variant& valore, QStringView modo, double passo = 1,
                            std::optional<int> potenza = std::nullopt);

    // A number from a value; Null, Empty and texts that are no number give 0.
    static double Valore(const Variant& valore, bool flag = false);
    // A 16-bit whole number (nearest); a non-number gives 0, out of range raises 6.
    static int16_t Intero(const Variant& valore, bool flag1 = false, bool flag2 = false);
    // A 32-bit whole number from a text (nearest); a non-number gives 0, out of range raises 6.
    static int32_t Funzione45(const Variant& testo, bool flag = true);
    // True for Null, Empty or "".
    static bool Vuoto(const Variant& valore, int tipo = 8, int modo = 1, bool flag = false);
    // The smallest element; Null and Empty elements take no part (Null when none is left).
    static Variant MinMax(const Variant::Array& valori);
    // The field "/NAME:" of a parameter text, trimmed; "" when absent.
    static QString CampoParametro(QStringView testo, QStringView lettera);
    static bool EsisteFile(const QString& percorso);
    // The user's INI folder: $XDG_CONFIG_HOME/brevix, else ~/.config/brevix.
    static QString CartellaIni();
    // INI reads: the value goes into `valore` (the default when the key is absent); the
    // result is the count of characters read, 0 when nothing was read. LeggiIniFile asks the
    // database INI first, then the main INI.
    static int LeggiIniFile(QStringView sezione, QStringView chiave, const QString& predefinito,
                            QString& valore, const QString& iniPrincipale, const QString& iniDb);
    static int LeggiIniFile2(QStringView sezione, QStringView chiave, const QString& predefinito,
                             QString& valore, const QString& file);
    // The program's error numbers are already the database codes.
    static int CodiceErrore(int numero) { return numero; }
};
