// The web musicdisk served from 127.0.0.1 and opened in headless Chromium through the DevTools
// protocol (puppeteer-core drives Debian's own chromium; nothing is downloaded), and the tables
// the tests read from the sources, so they share production's numbers.
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';
import {spawn} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import net from 'node:net';

const root = fileURLToPath(new URL('../..', import.meta.url));

// The window's table: key colour, opacity, the strips' places and the buttons.
export function windowTable() {
  const text = readFileSync(root + 'tables/WindowTable.h', 'utf8');
  const number = (name) => Number(text.match(new RegExp(name + ' = (0x[0-9a-f]+|[0-9]+)'))[1]);
  const block = text.match(/strips\[\] = \{([^;]*)\};/)[1];
  const strips = [...block.matchAll(/\{(\d+), (\d+), (\d+), (\d+), (\d+), (\d+)\}/g)].map((m) => {
    const [sourceX, sourceY, width, height, windowX, windowY] = m.slice(1).map(Number);
    return {sourceX, sourceY, width, height, windowX, windowY};
  });
  const button = (name) => {
    const m = text.match(new RegExp(name + '\\{(\\d+), (\\d+), (\\d+), (\\d+)\\}'));
    const [left, top, right, bottom] = m.slice(1).map(Number);
    return {left, top, right, bottom};
  };
  return {keyColour: number('keyColour'), alpha: number('windowAlpha'), strips,
          nextButton: button('nextButton'), windowWidth: 400, windowHeight: 400};
}

// The frame timer's interval, in milliseconds (start-up sets it in tenths of a millisecond).
export function frameMilliseconds() {
  const text = readFileSync(root + 'app/Startup.cpp', 'utf8');
  return Number(text.match(/frameTimer\.interval = (\d+);/)[1]) / 10;
}

// Waits until the page has run its loop again (two animation frames: the loop runs on one).
export async function loopTurned(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// In a page opened with ?still: moves the page's clock on by one frame interval and a little
// more, `count` times, waiting for each frame, so the page shows exactly `count` more frames.
export async function stepFrames(page, count) {
  const step = frameMilliseconds() + 1;
  for (let i = 0; i < count; ++i) {
    await page.evaluate((ms) => { globalThis.glasswingWeb.clock = (globalThis.glasswingWeb.clock || 0) + ms; }, step);
    await loopTurned(page);
  }
}

export function readPng(path) {
  return PNG.sync.read(readFileSync(path));
}

async function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
  '--autoplay-policy=user-gesture-required'];

// The playlist's rows as the built-in disk's manifest lists them (each track's file, then its
// title, on lines of their own): file and title.
export function trackRows() {
  const text = readFileSync(root + 'data/disk/disk.toml', 'utf8');
  return [...text.matchAll(/^file = "([^"]+)"\ntitle = "([^"]+)"$/gm)].map((m) => ({file: m[1], title: m[2]}));
}

// Serves `folder` and opens the page at 800 x 800; close() ends both. `beforeLoad`, a script,
// runs in the page before any of the page's own.
export async function openPage(folder, query = '', beforeLoad = '') {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
                       {stdio: 'ignore'});
  const args = [...chromiumArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          headless: 'new', args});
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  // What the program wrote (its stderr and stdout reach the console), for a failure to show.
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  await page.setViewport({width: 800, height: 800});
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  for (let tries = 0;; ++tries) {
    try {
      await page.goto(`http://127.0.0.1:${port}/index.html${query}`);
      break;
    } catch (e) {
      if (tries > 50) throw e;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  await page.waitForFunction(() => document.getElementById('glasswing-window'), {timeout: 60000});
  return {
    page, errors, consoleLines,
    async shot() {
      return PNG.sync.read(await page.screenshot({type: 'png'}));
    },
    async close() {
      await browser.close();
      server.kill();
    },
  };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
