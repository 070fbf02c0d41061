// Reads a GIFT file with gift-pegjs and prints each question on one line in the plain form the
// round-trip test compares with our reader's: type, title, stem, then the answers with their
// weights and feedback, the matching pairs. Texts lose their markup (HTML becomes its text) and
// every blank, so that only what a reader of the question would see is compared.
// node gift-pegjs-parse.js MODULE_DIR FILE
'use strict';
const fs = require('fs');
const path = require('path');
const gift = require(path.join(process.argv[2], 'node_modules', 'gift-pegjs'));

function entities(s) {
    const named = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'", nbsp: ' ' };
    return s.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);/g, (m, e) => {
        if (e[0] === '#')
            return String.fromCodePoint(e[1] === 'x' ? parseInt(e.slice(2), 16) : parseInt(e.slice(1), 10));
        return e in named ? named[e] : m;
    });
}

function plain(t) {
    if (t === null || t === undefined)
        return '';
    if (typeof t === 'string')
        return t.replace(/\s+/g, '');
    let s = t.text;
    if (t.format === 'html')
        s = entities(s.replace(/<[^>]*>/g, ''));
    return s.replace(/\s+/g, '');
}

function weight(c) {
    if (c.weight !== null && c.weight !== undefined)
        return Number(c.weight).toFixed(3);
    return (c.isCorrect ? 100 : 0).toFixed(3);
}

let questions;
try {
    questions = gift.parse(fs.readFileSync(process.argv[3], 'utf8').replace(/^\uFEFF/, ''));
} catch (e) {
    const where = e.location ? ' line ' + e.location.start.line : '';
    console.log('ERROR' + where + ': ' + e.message.split('\n')[0]);
    process.exit(0);
}
for (const q of questions) {
    if (q.type === 'Category' || q.type === 'Description')
        continue;
    const parts = [q.type, plain(q.title || ''), plain(q.stem)];
    for (const c of q.choices || [])
        parts.push('=' + weight(c) + ':' + plain(c.text) + '#' + plain(c.feedback));
    for (const p of q.matchPairs || [])
        parts.push(plain(p.subquestion) + '->' + plain(p.subanswer));
    console.log(parts.join(' | '));
}
