#pragma once

// The suite's value type codes, as the SQL literal (`UtilDbase::FormattaSql`), the field read
// (`GestRecordset::LeggiCampo`) and the run's literals (`Lett`) take them: the value is first
// converted to that type. 0 keeps the value as it is.
inline constexpr int kTipoIntero = 2;     // 16-bit whole number
inline constexpr int kTipoLungo = 3;      // 32-bit whole number
inline constexpr int kTipoDoppio = 5;     // 64-bit floating point
inline constexpr int kTipoValuta = 6;     // fixed-point amount, four decimals
inline constexpr int kTipoData = 7;       // date
inline constexpr int kTipoTesto = 8;      // text
inline constexpr int kTipoBooleano = 11;  // flag

// Recordset kinds of ApriRs and ImpostaRs, as the suite numbers them.
inline constexpr int kRsModificabile = 2;  // writes back through the primary keys
inline constexpr int kRsSoloLettura = 4;   // a snapshot: read only
inline constexpr int kRsSoloAvanti = 8;    // read only, forward
