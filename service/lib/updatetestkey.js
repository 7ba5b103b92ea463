'use strict';
// TEST KEY ONLY. The stand-in update host signs its descriptions with this
// Ed25519 key so that tests can exercise the client's signature check. The key
// is public (it sits in the source tree): never sign anything real with it, and
// never ship a client that trusts it. A build that talks to a real update host
// sets KORVEX_UPDATE_PUBLIC_KEY to the publisher's own key; its default is the
// public half below.
const crypto = require('crypto');

const PRIVATE_KEY_PEM = `-----BEGIN PRIVATE KEY-----
MC4CAQAwBQYDK2VwBCIEIFm0u8cvot2UjuGLKPuUClzZUKlCl/aRiztsEc9RWGsI
-----END PRIVATE KEY-----
`;
const PUBLIC_KEY_HEX = '12ae78091a15d723225676e4d7e4949ae07ca5ea8f85f972cbd27766c39337ba';

const privateKey = crypto.createPrivateKey(PRIVATE_KEY_PEM);

module.exports = { privateKey, PUBLIC_KEY_HEX };
