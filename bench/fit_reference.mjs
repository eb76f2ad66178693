// FSRS's reference optimizer (fsrs-rs through its Node binding) on the reviews
// lexarion_fit_bench exported: for each DIR/NAME.items.json, the fitted weights and the wall and
// CPU seconds of the fit, into DIR/NAME.reference.txt.
//
//   npm install --prefix /tmp/fitref @open-spaced-repetition/binding
//   NODE_PATH=/tmp/fitref/node_modules node bench/fit_reference.mjs DIR

import { createRequire } from 'node:module';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const require = createRequire(join(process.env.NODE_PATH ?? '.', 'x.js'));
const { computeParameters, FSRSBindingItem, FSRSBindingReview } =
    require('@open-spaced-repetition/binding');

const dir = process.argv[2];
for (const file of readdirSync(dir).filter((f) => f.endsWith('.items.json')).sort()) {
    const name = file.slice(0, -'.items.json'.length);
    const items = JSON.parse(readFileSync(join(dir, file), 'utf8')).map(
        (reviews) => new FSRSBindingItem(reviews.map(([r, d]) => new FSRSBindingReview(r, d))));
    // The least of three runs (wall and CPU apart), as lexarion_fit_bench takes its own.
    let weights;
    let wall = Infinity;
    let cpuSeconds = Infinity;
    for (let run = 0; run < 3; ++run) {
        const cpuBefore = process.cpuUsage();
        const wallBefore = performance.now();
        weights = await computeParameters(items, { enableShortTerm: true, numRelearningSteps: 1 });
        wall = Math.min(wall, (performance.now() - wallBefore) / 1000);
        const cpu = process.cpuUsage(cpuBefore);
        cpuSeconds = Math.min(cpuSeconds, (cpu.user + cpu.system) / 1e6);
    }
    writeFileSync(join(dir, `${name}.reference.txt`),
                  `${weights.map((w) => w.toFixed(4)).join(' ')}\n${wall.toFixed(3)} ${cpuSeconds.toFixed(3)}\n`);
    console.log(`${name}: ${items.length} items, ${wall.toFixed(2)} s wall, ${cpuSeconds.toFixed(2)} s CPU`);
}
