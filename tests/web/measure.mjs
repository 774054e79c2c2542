// Figures of the web musicdisk in headless Chromium (the README's): the page's time to its first
// frame (navigation to the first pixels in the window's canvas; median of three loads) and the
// CPU share of all of Chromium's processes while the music plays, over SECONDS (default 15),
// from the kernel's account of each process (/proc/PID/stat: user and system time), and the
// blocks of 128 frames that reach the page's gain node silent meanwhile (a recorder worklet
// beside the gain: the tracks have no digital silence, so each is a block the browser lost).
//
//   GLASSWING_BUILD_WEB=build-web node tests/web/measure.mjs [SECONDS]
import {readFileSync, readdirSync} from 'node:fs';
import {openPage, sleep} from './page.mjs';

const folder = process.env.GLASSWING_BUILD_WEB;
const seconds = Number(process.argv[2] || 15);
const ticksPerSecond = 100; // USER_HZ on Linux

const firstFrameProbe = `
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (globalThis.firstFrameAt === undefined && this.canvas.id === 'glasswing-window') globalThis.firstFrameAt = performance.now();
    return put.apply(this, args);
  };`;

// Connects a recorder beside whatever feeds a gain node; it posts 1 for each silent block.
const silenceProbe = `
  const connect = AudioNode.prototype.connect;
  globalThis.silentBlocks = 0, globalThis.blocks = 0;
  AudioNode.prototype.connect = function(target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (!(target instanceof GainNode) || this instanceof GainNode) return result;
    const source = this, context = this.context;
    const code = "registerProcessor('silence', class extends AudioWorkletProcessor { process(inputs) {" +
      " this.port.postMessage(inputs[0].every((c) => c.every((v) => v === 0)) ? 1 : 0); return true; } });";
    context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], {type: 'text/javascript'}))).then(() => {
      const recorder = new AudioWorkletNode(context, 'silence', {numberOfInputs: 1, numberOfOutputs: 0});
      recorder.port.onmessage = (event) => { ++globalThis.blocks; globalThis.silentBlocks += event.data; };
      connect.call(source, recorder);
    });
    return result;
  };`;

function processTree(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}
function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {}
  }
  return total;
}

const loads = [];
for (let i = 0; i < 3; ++i) {
  const page = await openPage(folder, '', firstFrameProbe);
  await page.page.waitForFunction(() => globalThis.firstFrameAt !== undefined, {timeout: 60000});
  loads.push(await page.page.evaluate(() => globalThis.firstFrameAt));
  await page.close();
}
loads.sort((a, b) => a - b);
console.log(`time to first frame: ${loads.map((t) => t.toFixed(0)).join(', ')} ms (median ${loads[1].toFixed(0)} ms)`);

const page = await openPage(folder, '', silenceProbe);
await page.page.mouse.click(10, 10);
await sleep(3000);
const blocksBefore = await page.page.evaluate(() => [globalThis.blocks, globalThis.silentBlocks]);
const browserPid = page.page.browser().process().pid;
const pids = processTree(browserPid);
const kind = (pid) => {
  try {
    const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
    return type ? type[1] : 'browser';
  } catch {
    return 'gone';
  }
};
const each = new Map(pids.map((pid) => [pid, cpuTicks([pid])]));
const before = cpuTicks(pids), start = Date.now();
await sleep(seconds * 1000);
const used = (cpuTicks(pids) - before) / ticksPerSecond, elapsed = (Date.now() - start) / 1000;
const share = (ticks) => `${(100 * ticks / ticksPerSecond / elapsed).toFixed(1)} %`;
console.log(`Chromium's ${pids.length} processes while playing: ${share(used * ticksPerSecond)} of one core over ${elapsed.toFixed(1)} s`);
const byKind = new Map();
for (const [pid, was] of each) byKind.set(kind(pid), (byKind.get(kind(pid)) || 0) + cpuTicks([pid]) - was);
for (const [name, ticks] of byKind) if (ticks > 0) console.log(`  ${name}: ${share(ticks)}`);
const [blocks, silent] = (await page.page.evaluate(() => [globalThis.blocks, globalThis.silentBlocks]))
                           .map((n, i) => n - blocksBefore[i]);
console.log(`blocks of 128 frames reaching the gain node meanwhile: ${blocks}, ${silent} of them silent`);
await page.close();
