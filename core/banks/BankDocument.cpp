/*
 * Refuses every resource it was not given beforehand.
 */
#include "banks/BankDocument.h"

QVariant BankDocument::loadResource(int, const QUrl &) { return QVariant(); }
