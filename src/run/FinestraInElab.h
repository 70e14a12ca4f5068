#pragma once

class QWidget;

// The progress window frmInElab, loaded on first use, for the engine to hand to its progress
// display (`IndicatoreAvanz::AssegnaForm`) without knowing the window's class.
QWidget* FinestraInElab();
