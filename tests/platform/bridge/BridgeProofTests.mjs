// The bridges' HMAC-SHA256, which KWin's script engine lacks, held to the known answers of RFC 4231 and of
// FIPS 180-2, as Quillmere's own is (BridgeProofTests.cpp), and to node's for texts of every length around
// a block's edges. Usage: node BridgeProofTests.mjs <BridgeProof.js>

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import vm from 'node:vm';

const proof = vm.runInContext(
    `${fs.readFileSync(process.argv[2], 'utf8')}\n({bridgeSha256, bridgeHmacSha256, bridgeUtf8, bridgeProof, bridgeNonce});`,
    vm.createContext({}));
const bytes = (count, byte) => new Array(count).fill(byte);
const text = value => [...Buffer.from(value, 'utf8')];
const hex = digest => digest.map(byte => byte.toString(16).padStart(2, '0')).join('');

for (const [name, message, digest] of [
    ['empty', [], 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
    ['abc', text('abc'), 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    ['two blocks', text('abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq'),
        '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
])
    assert.equal(hex(proof.bridgeSha256(message)), digest, name);

for (const [name, key, message, hmac] of [
    ['1', bytes(20, 0x0b), text('Hi There'), 'b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7'],
    ['2', text('Jefe'), text('what do ya want for nothing?'),
        '5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843'],
    ['3', bytes(20, 0xaa), bytes(50, 0xdd), '773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe'],
    ['6, a key longer than a block', bytes(131, 0xaa), text('Test Using Larger Than Block-Size Key - Hash Key First'),
        '60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54'],
])
    assert.equal(proof.bridgeHmacSha256(key, message), hmac, name);

const token = 'a'.repeat(64);
for (let length = 0; length < 200; length++) {
    const message = 'x'.repeat(length);
    assert.equal(proof.bridgeProof(token, message), crypto.createHmac('sha256', token).update(message).digest('hex'),
        `${length} characters`);
}
// Texts go as the bus carries them, in UTF-8, a lone surrogate as U+FFFD as Qt writes it.
for (const message of ['Fenêtre 窓', 'emoji \u{1f600}', 'lone \ud800 half'])
    assert.equal(proof.bridgeProof(token, message),
        crypto.createHmac('sha256', token).update(Buffer.from(message.replace(/[\ud800-\udfff]/gu, '\ufffd'), 'utf8'))
            .digest('hex'), message);

const nonces = new Set();
for (let count = 0; count < 1000; count++) {
    const nonce = proof.bridgeNonce();
    assert.match(nonce, /^[0-9a-f]{32}$/);
    nonces.add(nonce);
}
assert.equal(nonces.size, 1000);

console.log('BridgeProof: SHA-256 and HMAC-SHA256 give the known answers');
