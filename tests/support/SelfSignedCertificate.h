#pragma once

#include <QString>

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files, for a TLS
// peer that no client should trust.
bool WriteSelfSignedCertificate(const QString& certificateFile, const QString& keyFile);
