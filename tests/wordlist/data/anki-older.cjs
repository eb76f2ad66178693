// Writes anki-older.apkg with the npm package anki-apkg-export 4.0.3 (which writes the older
// package format, collection.anki2): node anki-older.cjs anki-older.apkg
const AnkiExport = require('anki-apkg-export').default;
const fs = require('fs');
const apkg = new AnkiExport('四级词汇');
apkg.addCard('abandon', 'v. 放弃, 抛弃<br/>[əˈbændən]');
apkg.addCard('<i>ability</i>', 'n. 能力 &amp; 才能');
apkg.addCard('𠀀', '罕见字');
apkg.save().then(zip => { fs.writeFileSync(process.argv[2], zip, 'binary'); console.log('ok'); }).catch(e => { console.error(e); process.exit(1); });
