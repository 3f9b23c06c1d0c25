// The platform client's trace. Every line of the client passes through here, so that a secret
// (the client secret, the login step's security id and temporary token, the session token, the
// token of a direct download address) never appears whole in a
// trace line: each secret the client learns is registered, and every later line shows it masked
// as MessageUtils::MaskSecret does.
#pragma once

#include "vcl/System.h"

namespace OrvApi {

using vcl::UnicodeString;

// Remembers `secret` for the life of the process (an empty text is ignored).
void RegisterSecret(const UnicodeString& secret);
// An address that grants access by itself (a direct download address): the part after its host,
// which carries the token, becomes a secret, also as a JSON text spells it ("\/" for "/").
void RegisterAddressSecret(const UnicodeString& address);
// `text` with every registered secret masked.
UnicodeString HideSecrets(const UnicodeString& text);

// A trace line to the debugger output and the debug log (MessageUtils::ShowDebugInfo).
void Trace(const UnicodeString& category, const UnicodeString& message);
// A trace line to the debugger output only (the login steps).
void TraceToDebugger(const UnicodeString& text);

} // namespace OrvApi
