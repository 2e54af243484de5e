// The extension's service worker: it holds the WebSocket to the bridge on this
// machine, answers each command with {"tag","code","message","resp"}, and reports
// closed JavaScript dialogs as the "JavascriptDialogClosed" event.
'use strict';

const BRIDGE_URL = 'ws://127.0.0.1:30755';  // kBridgePort of the bridge's protocol header
// The installation's secret, a file of this folder that only the user can read. It never
// leaves the extension: the bridge and the extension each prove that they hold it by an
// HMAC-SHA256 of the other's fresh nonce, a label for each direction (the handshake of the
// bridge's protocol header), and nothing is sent or obeyed before both proofs checked.
const SECRET_FILE = 'bridge.secret';
const BRIDGE_PROOF_LABEL = 'vl-bridge:';
const EXTENSION_PROOF_LABEL = 'vl-extension:';
const PROOF_WAIT_MS = 2000;
const RECONNECT_MS = 500;
// A run starts a bridge of its own for each interpreter it starts, right after the last
// one went: for a while after a proven connection ends, the next bridge is looked for sooner.
// Only for a short while: the browser holds back new WebSocket connections of an extension
// whose recent tries mostly failed (by seconds, after a few hundred refused tries), and
// would then keep the next bridge waiting.
const RECONNECT_SOON_MS = 50;
const SOON_AFTER_CLOSE_MS = 2000;
const KEEPALIVE_MS = 20000;

let socket = null;
let connecting = false;
let lastClose = 0;  // when the last proven connection ended

function connectLater() {
  setTimeout(connect, Date.now() - lastClose < SOON_AFTER_CLOSE_MS ? RECONNECT_SOON_MS : RECONNECT_MS);
}

// ---- connection ----------------------------------------------------------------------

const HEX64 = /^[0-9a-f]{64}$/;

function hexText(bytes) {
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
}

function hexBytes(text) {
  return new Uint8Array(text.match(/../g).map((pair) => parseInt(pair, 16)));
}

// The secret as an HMAC key, read anew for each connection: the bridge makes the file at
// its first start.
async function bridgeKey() {
  const response = await fetch(chrome.runtime.getURL(SECRET_FILE), { cache: 'no-store' });
  if (!response.ok) throw new Error('no bridge secret');
  const secret = (await response.text()).trim();
  if (!HEX64.test(secret)) throw new Error('no bridge secret');
  return crypto.subtle.importKey('raw', hexBytes(secret), { name: 'HMAC', hash: 'SHA-256' }, false,
    ['sign', 'verify']);
}

function newNonce() {
  return hexText(crypto.getRandomValues(new Uint8Array(32)));
}

// Our proof for the bridge's answer to our hello, or null when the bridge did not prove
// that it holds the secret (the browser's verify compares in constant time).
async function proofForBridge(key, nonce, text) {
  let answer;
  try {
    answer = JSON.parse(text);
  } catch (e) {
    return null;
  }
  if (!answer || answer.handshake !== 'proof' || typeof answer.proof !== 'string' || !HEX64.test(answer.proof) ||
      typeof answer.nonce !== 'string' || !HEX64.test(answer.nonce)) return null;
  const encoder = new TextEncoder();
  const proven = await crypto.subtle.verify('HMAC', key, hexBytes(answer.proof),
    encoder.encode(BRIDGE_PROOF_LABEL + nonce));
  if (!proven) return null;
  const proof = await crypto.subtle.sign('HMAC', key, encoder.encode(EXTENSION_PROOF_LABEL + answer.nonce));
  return { handshake: 'proof', proof: hexText(proof) };
}

async function connect() {
  if (connecting) return;
  if (socket && (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING)) return;
  connecting = true;
  let ws;
  // The secret is read while the connection is made: only the bridge's proof needs it.
  const keyRead = bridgeKey();
  try {
    ws = new WebSocket(BRIDGE_URL);
  } catch (e) {
    keyRead.catch(() => {});
    connectLater();
    return;
  } finally {
    connecting = false;
  }
  keyRead.catch(() => ws.close());  // no secret, no connection
  socket = ws;
  ws.proven = false;
  let checking = false;
  const nonce = newNonce();
  const giveUp = setTimeout(() => ws.close(), PROOF_WAIT_MS);
  ws.onopen = () => { ws.send(JSON.stringify({ handshake: 'hello', nonce })); };
  ws.onmessage = async (event) => {
    if (ws.proven) {
      handleRequest(ws, event.data);
      return;
    }
    // The bridge's proof is the one message before ours: anything more is not a bridge.
    if (checking) {
      ws.close();
      return;
    }
    checking = true;
    const key = await keyRead.catch(() => null);
    const proof = key && typeof event.data === 'string' ? await proofForBridge(key, nonce, event.data) : null;
    if (!proof || ws.readyState !== WebSocket.OPEN) {
      ws.close();
      return;
    }
    ws.send(JSON.stringify(proof));
    ws.proven = true;
    clearTimeout(giveUp);
  };
  ws.onclose = () => {
    clearTimeout(giveUp);
    if (socket === ws) socket = null;
    if (ws.proven) lastClose = Date.now();
    connectLater();
  };
  ws.onerror = () => {};  // a close follows
}

function send(ws, message) {
  if (ws && ws.proven && ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(message));
}

// A worker with an open WebSocket that exchanges messages stays alive; while there is
// none, an extension call every few seconds keeps it alive to reconnect, and the alarm
// wakes it should it have been stopped all the same.
setInterval(() => {
  if (socket && socket.proven && socket.readyState === WebSocket.OPEN) send(socket, { event: 'KeepAlive' });
  else chrome.runtime.getPlatformInfo().then(connect);
}, KEEPALIVE_MS);
chrome.alarms.create('vl-keepalive', { periodInMinutes: 0.5 });

// The browser's offer to save a password typed into a page under test is a bubble over
// the page: a click played at an element's place would land on the bubble instead.
function turnOffPasswordSaving() {
  chrome.privacy.services.passwordSavingEnabled.set({ value: false }).catch(() => {});
}
turnOffPasswordSaving();  // at each start of the worker
chrome.alarms.onAlarm.addListener(connect);
chrome.runtime.onStartup.addListener(connect);
chrome.runtime.onInstalled.addListener(connect);

// ---- replies -------------------------------------------------------------------------

class CommandError extends Error {}
// The layers locate nothing (no such element or frame): IsElementExists answers false.
class NotFound extends CommandError {}

async function handleRequest(ws, text) {
  let request;
  try {
    request = JSON.parse(text);
  } catch (e) {
    send(ws, { code: 1, message: 'request is not JSON', resp: null });
    return;
  }
  const tag = request && request.tag;
  let reply;
  try {
    const known = typeof request.call === 'string' && Object.prototype.hasOwnProperty.call(COMMANDS, request.call);
    if (!known) throw new CommandError('unknown command: ' + request.call);
    const command = COMMANDS[request.call];
    const resp = await command(request.args || {});
    reply = { code: 0, message: '', resp: resp || {} };
  } catch (e) {
    reply = { code: 1, message: String((e && e.message) || e), resp: null };
  }
  // The tag goes first: the bridge reads it without parsing a whole screenshot.
  send(ws, tag === undefined ? reply : Object.assign({ tag }, reply));
}

// ---- tabs and frames ---------------------------------------------------------------

// The active tab of the last focused window. Its id is kept until a tab or window
// event says that another may be current; `fresh` asks for its state as well.
let knownTab = null;

function forgetCurrentTab() {
  knownTab = null;
}

for (const event of [chrome.tabs.onActivated, chrome.tabs.onCreated, chrome.tabs.onRemoved, chrome.tabs.onReplaced,
  chrome.tabs.onAttached, chrome.tabs.onDetached, chrome.windows.onFocusChanged, chrome.windows.onCreated,
  chrome.windows.onRemoved]) {
  event.addListener(forgetCurrentTab);
}

async function currentTab(fresh) {
  if (knownTab && !fresh) return knownTab;
  let tabs = await chrome.tabs.query({ active: true, lastFocusedWindow: true });
  if (!tabs.length) tabs = await chrome.tabs.query({ active: true });
  if (!tabs.length) throw new CommandError('no current tab');
  knownTab = { id: tabs[0].id, windowId: tabs[0].windowId };
  return tabs[0];
}

// The current tab for a question to its page, which cannot answer while a JavaScript
// dialog holds it.
async function pageTab() {
  const tab = await currentTab();
  if (openDialogs.has(tab.id)) throw new CommandError('a JavaScript dialog is open');
  return tab;
}

// The lasting ports of the frames' content scripts, by "tab:frame".
const framePorts = new Map();
const PORT_ANSWER_MS = 30000;
let portCallCount = 0;

chrome.runtime.onConnect.addListener((port) => {
  if (port.name !== 'vl-frame' || !port.sender || !port.sender.tab) return;
  const key = port.sender.tab.id + ':' + port.sender.frameId;
  port.pending = new Map();
  framePorts.set(key, port);
  port.onMessage.addListener((answer) => {
    if (answer && answer.pointerOrigin) {
      passOnPointerOrigin(port.sender, answer.pointerOrigin);
      return;
    }
    const waiting = port.pending.get(answer.id);
    if (waiting) waiting(answer);
  });
  port.onDisconnect.addListener(() => {
    if (framePorts.get(key) === port) framePorts.delete(key);
    for (const waiting of port.pending.values()) waiting({ ok: false, notFound: true, message: 'the page has gone' });
  });
});

// A frame saw a real pointer move and worked out where the top viewport lies: the top
// frame keeps it as if it had seen the move itself.
function passOnPointerOrigin(sender, origin) {
  if (sender.frameId === 0 || !Number.isFinite(origin.x) || !Number.isFinite(origin.y)) return;
  frameCall(sender.tab.id, 0, { op: 'pointerOriginFromFrame', x: origin.x, y: origin.y }).catch(() => {});
}

function portCall(port, message) {
  return new Promise((resolve) => {
    const id = ++portCallCount;
    const timer = setTimeout(() => finish({ ok: false, message: 'no answer from the page' }), PORT_ANSWER_MS);
    function finish(answer) {
      clearTimeout(timer);
      port.pending.delete(id);
      resolve(answer);
    }
    port.pending.set(id, finish);
    port.postMessage(Object.assign({ id }, message));
  });
}

// Sends one operation to one frame's content script, putting the script there first
// when the frame has none yet (a page that was open before the extension started).
async function frameCall(tabId, frameId, message) {
  const port = framePorts.get(tabId + ':' + frameId);
  const envelope = Object.assign({ vl: 1 }, message);
  let answer;
  if (port) {
    answer = await portCall(port, envelope);
  } else {
    try {
      answer = await chrome.tabs.sendMessage(tabId, envelope, { frameId });
    } catch (e) {
      await chrome.scripting.executeScript({ target: { tabId, frameIds: [frameId] }, files: ['content.js'] });
      answer = await chrome.tabs.sendMessage(tabId, envelope, { frameId });
    }
  }
  if (!answer) throw new CommandError('no answer from the page');
  if (!answer.ok) throw answer.notFound ? new NotFound(answer.message) : new CommandError(answer.message);
  return answer.result;
}

// Frame ids reported by frames' content scripts in answer to a probe (see frameStep).
const probes = new Map();  // token -> {resolve}
const PROBE_WAIT_MS = 1000;
let probeCount = 0;

chrome.runtime.onMessage.addListener((message, sender) => {
  if (!message || typeof message.vlProbe !== 'string') return;
  const probe = probes.get(message.vlProbe);
  if (probe) probe.resolve(sender.frameId);
});

// Asks a frame for the frame that one of its elements holds: `op` is 'frame' or
// 'point'; the answer carries the child frame's id once its content script replied.
async function childFrameCall(tabId, frameId, message) {
  for (let attempt = 0; ; attempt++) {
    const token = 'p' + (++probeCount) + '-' + Math.random().toString(36).slice(2);
    let resolve;
    const arrived = new Promise((r) => { resolve = r; });
    probes.set(token, { resolve });
    try {
      const answer = await frameCall(tabId, frameId, Object.assign({ token }, message));
      const step = answer.frame || answer;
      if (message.op === 'point' && !answer.frame) return answer;
      const timer = new Promise((r) => setTimeout(() => r(-1), PROBE_WAIT_MS));
      step.frameId = await Promise.race([arrived, timer]);
      if (step.frameId >= 0) return answer;
    } finally {
      probes.delete(token);
    }
    // The frame's document has no content script yet: put it into every frame, once.
    if (attempt > 0) throw new NotFound('frame does not answer');
    await chrome.scripting.executeScript({ target: { tabId, allFrames: true }, files: ['content.js'] });
  }
}

function checkLayers(layers) {
  if (!Array.isArray(layers) || !layers.length || layers.some((l) => typeof l !== 'string')) {
    throw new CommandError('layers must be a non-empty list of XPath strings');
  }
}

// Walks the frames of a layer path: the frame that holds the element, the element's
// XPath in it, the offset of its viewport within the top one and the frames' own paths.
async function resolve(layers) {
  checkLayers(layers);
  const tab = await pageTab();
  let frameId = 0;
  const at = { x: 0, y: 0 };
  const framePath = [];
  for (const layer of layers.slice(0, -1)) {
    const step = await childFrameCall(tab.id, frameId, { op: 'frame', xpath: layer });
    frameId = step.frameId;
    at.x += step.x;
    at.y += step.y;
    framePath.push(step.xpath);
  }
  return { tab, frameId, at, framePath, xpath: layers[layers.length - 1] };
}

async function elementCall(layers, op, extra) {
  const where = await resolve(layers);
  const result = await frameCall(where.tab.id, where.frameId,
    Object.assign({ op, xpath: where.xpath, at: where.at, framePath: where.framePath }, extra));
  return { where, result };
}

// Follows a point of the top viewport down through the frames under it.
async function elementAtPoint(x, y, extra) {
  const tab = await pageTab();
  let frameId = 0;
  const at = { x: 0, y: 0 };
  const layers = [];
  for (;;) {
    const found = await childFrameCall(tab.id, frameId,
      Object.assign({ op: 'point', x, y, at, framePath: layers.slice() }, extra));
    if (!found.frame) {
      layers.push(found.xpath);
      delete found.xpath;
      return { tab, frameId, layers, facts: found };
    }
    layers.push(found.frame.xpath);
    frameId = found.frame.frameId;
    at.x += found.frame.x;
    at.y += found.frame.y;
    x = found.x;
    y = found.y;
  }
}

// ---- the debugger: dialogs, file inputs, screenshots ----------------------------------

const attached = new Set();
const openDialogs = new Map();  // tab id -> the parameters of its open dialog

async function attach(tabId) {
  if (attached.has(tabId)) return true;
  try {
    await chrome.debugger.attach({ tabId }, '1.3');
  } catch (e) {
    if (!String(e && e.message).includes('Another debugger')) return false;
  }
  attached.add(tabId);
  try {
    await chrome.debugger.sendCommand({ tabId }, 'Page.enable');
  } catch (e) {
    // pages such as chrome:// ones cannot be watched
  }
  return true;
}

function attachAll() {
  chrome.tabs.query({}).then((tabs) => tabs.forEach((tab) => attach(tab.id)));
}

chrome.tabs.onCreated.addListener((tab) => attach(tab.id));
chrome.tabs.onUpdated.addListener((tabId) => attach(tabId));
chrome.tabs.onRemoved.addListener((tabId) => { attached.delete(tabId); openDialogs.delete(tabId); });
chrome.debugger.onDetach.addListener((source) => attached.delete(source.tabId));

chrome.debugger.onEvent.addListener((source, method, params) => {
  if (method === 'Page.javascriptDialogOpening') {
    openDialogs.set(source.tabId, params);
    // Questions that wait on the tab's pages wait in vain until the dialog is answered.
    for (const [key, port] of framePorts) {
      if (!key.startsWith(source.tabId + ':')) continue;
      for (const waiting of port.pending.values()) waiting({ ok: false, message: 'a JavaScript dialog is open' });
    }
  } else if (method === 'Page.javascriptDialogClosed') {
    const info = openDialogs.get(source.tabId) || {};
    openDialogs.delete(source.tabId);
    send(socket, {
      event: 'JavascriptDialogClosed',
      code: 0,
      message: '',
      resp: { method, tabId: source.tabId, params: { info, result: params } },
    });
  }
});

async function debuggerCommand(tabId, method, params) {
  if (!(await attach(tabId))) throw new CommandError('cannot attach to the tab');
  return chrome.debugger.sendCommand({ tabId }, method, params || {});
}

function findMarked(node, marker) {
  if (!node) return null;
  const attributes = node.attributes || [];
  for (let i = 0; i + 1 < attributes.length; i += 2) {
    if (attributes[i] === 'data-vl-file' && attributes[i + 1] === marker) return node.nodeId;
  }
  for (const child of (node.children || []).concat(node.contentDocument ? [node.contentDocument] : [])) {
    const found = findMarked(child, marker);
    if (found) return found;
  }
  return null;
}

// The marked file input as a page object with its node id. Its objects form a group of
// the marker's own, so that one use releasing them leaves another's alone.
async function markedFileInput(tabId, marker) {
  const { root } = await debuggerCommand(tabId, 'DOM.getDocument', { depth: -1, pierce: true });
  const nodeId = findMarked(root, marker);
  if (!nodeId) throw new CommandError('file input not found');
  const { object } = await debuggerCommand(tabId, 'DOM.resolveNode', { nodeId, objectGroup: 'vl-file-' + marker });
  return { nodeId, objectId: object.objectId };
}

function releaseFileObjects(tabId, marker) {
  return debuggerCommand(tabId, 'Runtime.releaseObjectGroup', { objectGroup: 'vl-file-' + marker }).catch(() => {});
}

// The browser takes any path and makes an empty entry of a missing one: the chosen file
// is read (its first byte; all of an empty one, which fails when it is missing), and a
// file that cannot be read leaves the input empty and fails.
const READ_FIRST_FILE = `async function () {
  const file = this.files && this.files[0];
  if (!file) return 'no file';
  try { await (file.size > 0 ? file.slice(0, 1) : file).arrayBuffer(); } catch (e) { return e.name; }
  return '';
}`;
const EMPTY_INPUT = 'function () { this.value = ""; }';

async function setFiles(where, marker, path) {
  const tabId = where.tab.id;
  try {
    if (path !== '' && !path.startsWith('/')) throw new CommandError('not a full file path: ' + path);
    const { nodeId, objectId } = await markedFileInput(tabId, marker);
    // An empty text empties the input.
    if (path) await debuggerCommand(tabId, 'DOM.setFileInputFiles', { nodeId, files: [path] });
    const { result } = await debuggerCommand(tabId, 'Runtime.callFunctionOn', {
      objectId, functionDeclaration: path ? READ_FIRST_FILE : EMPTY_INPUT, awaitPromise: true, returnByValue: true,
    });
    const problem = path && result ? String(result.value) : '';
    if (problem) {
      await debuggerCommand(tabId, 'Runtime.callFunctionOn', { objectId, functionDeclaration: EMPTY_INPUT });
      throw new CommandError('the file cannot be read (' + problem + '): ' + path);
    }
  } finally {
    await releaseFileObjects(tabId, marker);
    await frameCall(tabId, where.frameId, { op: 'unmark', marker });
  }
}

// The full path of the file the user chose in a marked file input ('' for none).
async function chosenFilePath(tabId, frameId, marker) {
  try {
    const { objectId } = await markedFileInput(tabId, marker);
    const { result } = await debuggerCommand(tabId, 'Runtime.callFunctionOn', {
      objectId, functionDeclaration: 'function () { return (this.files && this.files[0]) || null; }',
    });
    if (!result || !result.objectId) return '';
    const { path } = await debuggerCommand(tabId, 'DOM.getFileInfo', { objectId: result.objectId });
    return String(path || '');
  } finally {
    await releaseFileObjects(tabId, marker);
    await frameCall(tabId, frameId, { op: 'unmark', marker, quiet: true }).catch(() => {});
  }
}

// ---- press records --------------------------------------------------------------------

// Each trusted press the pages note, with the tab's screenshot taken at once, kept a
// short while for the recorder; and the field or list the recorder watches, with its
// value and text as the user changes them.
const PRESS_KEEP_MS = 2000;
const PRESS_WAIT_MS = 500;
const PRESS_NEAR_PX = 2;
const PRESS_SHOT_KEEP_MS = 10000;
const PRESS_RECORDS_KEPT = 20;
let pressRecords = [];  // {time, tabId, record}
const pressShots = new Map();  // shot id -> {time, takenAt, tabId, screenshot: Promise<string>}
let pressCount = 0;
let pressWaiters = [];
let watchedElement = null;  // {tabId, layers, value, text}

// The browser takes at most two captures of a visible tab a second. Captures go one after
// the other, their starts this far apart, so none is refused for going over.
const CAPTURE_SPACING_MS = 520;
let captureQueue = Promise.resolve();
let lastCaptureStart = 0;

function captureVisibleTab(windowId) {
  const capture = captureQueue.then(async () => {
    const wait = lastCaptureStart + CAPTURE_SPACING_MS - Date.now();
    if (wait > 0) await new Promise((wake) => setTimeout(wake, wait));
    lastCaptureStart = Date.now();
    return chrome.tabs.captureVisibleTab(windowId, { format: 'png' });
  });
  captureQueue = capture.catch(() => {});
  return capture;
}

// The visible tab as it is now (Base64 PNG): through the debugger, which takes a picture
// whenever asked (each step of a run takes one); by the window's capture, at most two a
// second, when the debugger cannot, and while a JavaScript dialog holds the page, which the
// debugger's picture would wait for.
function screenshotNow(tab) {
  const byWindow = () => captureVisibleTab(tab.windowId).then((url) => url.slice(url.indexOf(',') + 1));
  const byDebugger = () => debuggerCommand(tab.id, 'Page.captureScreenshot', { format: 'png' }).then((answer) => answer.data);
  const picture = openDialogs.has(tab.id) ? byWindow().catch(byDebugger) : byDebugger().catch(byWindow);
  return picture.catch(() => '');
}

function sameLayers(a, b) {
  return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((layer, i) => layer === b[i]);
}

function notePress(tab, record) {
  const now = Date.now();
  if (watchedElement && watchedElement.tabId === tab.id) {
    const watched = watchedElement;
    const snapshot = { layers: watched.layers, value: watched.value, text: watched.text };
    record.watched = snapshot;
    // A chosen file's path may still be on its way: the record waits for it.
    if (watched.pending) record.pending = watched.pending.then(() => { snapshot.value = watched.value; });
  }
  pressRecords = pressRecords.filter((kept) => now - kept.time <= PRESS_KEEP_MS).slice(-PRESS_RECORDS_KEPT);
  for (const [id, shot] of pressShots) if (now - shot.time > PRESS_SHOT_KEEP_MS) pressShots.delete(id);
  // The presses of a double click share one screenshot: the page had no time to change.
  const previous = pressShots.get(pressCount);
  const shared = previous && previous.tabId === tab.id && now - previous.takenAt < CAPTURE_SPACING_MS;
  record.shot = ++pressCount;
  pressShots.set(record.shot, shared ? { ...previous, time: now }
                                     : { time: now, takenAt: now, tabId: tab.id, screenshot: screenshotNow(tab) });
  pressRecords.push({ time: now, tabId: tab.id, record });
  const waiters = pressWaiters;
  pressWaiters = [];
  waiters.forEach((wake) => wake());
}

function noteWatched(sender, report) {
  const watched = watchedElement;
  if (!watched || watched.tabId !== sender.tab.id || !sameLayers(watched.layers, report.layers)) return;
  watched.text = String(report.text ?? '');
  if (typeof report.fileMarker !== 'string') {
    watched.value = String(report.value ?? '');
    return;
  }
  // A file input's value hides the path; the browser tells the chosen file's.
  const previous = watched.pending || Promise.resolve();
  watched.pending = previous
    .then(() => chosenFilePath(sender.tab.id, sender.frameId, report.fileMarker))
    .then((path) => { watched.value = path; }, () => { watched.value = ''; });
}

// Waits for the chosen file's path that a record or the watch still waits for.
function settled(pending) {
  if (!pending) return Promise.resolve();
  return Promise.race([pending, new Promise((wake) => setTimeout(wake, PRESS_WAIT_MS))]);
}

chrome.runtime.onMessage.addListener((message, sender) => {
  if (!message || !sender.tab) return;
  if (message.vlPress && typeof message.vlPress === 'object') notePress(sender.tab, message.vlPress);
  if (message.vlWatched && typeof message.vlWatched === 'object') noteWatched(sender, message.vlWatched);
});

function takePress(x, y) {
  const now = Date.now();
  for (let i = pressRecords.length - 1; i >= 0; i--) {
    const kept = pressRecords[i];
    const { screenX, screenY } = kept.record;
    if (now - kept.time <= PRESS_KEEP_MS && Math.abs(screenX - x) <= PRESS_NEAR_PX &&
        Math.abs(screenY - y) <= PRESS_NEAR_PX) {
      pressRecords.splice(i, 1);
      return kept;
    }
  }
  return null;
}

async function waitForPress(x, y) {
  const deadline = Date.now() + PRESS_WAIT_MS;
  for (;;) {
    const kept = takePress(x, y);
    if (kept) return kept;
    const left = deadline - Date.now();
    if (left <= 0) return null;
    await new Promise((wake) => {
      const timer = setTimeout(wake, left);
      pressWaiters.push(() => { clearTimeout(timer); wake(); });
    });
  }
}

// ---- commands ------------------------------------------------------------------------

let lastHighlight = null;  // {tabId, frameId} of the element highlighted under a point

async function restoreHighlight() {
  if (!lastHighlight) return;
  const { tabId, frameId } = lastHighlight;
  lastHighlight = null;
  try {
    await frameCall(tabId, frameId, { op: 'restore' });
  } catch (e) {
    // the page has gone
  }
}

function action(name) {
  return async (args) => {
    const { where, result } = await elementCall(args.layers, 'act', { call: name, args });
    if (result && result.fileInput) await setFiles(where, result.fileInput, String(args.text ?? ''));
    return {};
  };
}

function matches(value, wanted, mode) {
  value = String(value || '');
  if (mode === 1) return value.includes(wanted);
  if (mode === 2) {
    try {
      return new RegExp(wanted).test(value);
    } catch (e) {
      throw new CommandError('invalid pattern: ' + wanted);
    }
  }
  return value === wanted;
}

// One entry per command of the bridge's protocol header (client/web/webcommon/chrome/bridgeprotocol.h);
// a unit test holds the two lists together.
const COMMANDS = {
  async GetElementInfoByLayer(args) {
    const attrs = Array.isArray(args.attrs) ? args.attrs.map(String) : [];
    return (await elementCall(args.layers, 'info', { attrs })).result;
  },

  async IsElementExists(args) {
    checkLayers(args.layers);
    let where;
    try {
      where = await resolve(args.layers);
    } catch (e) {
      if (e instanceof NotFound) return { exists: false };
      throw e;
    }
    return frameCall(where.tab.id, where.frameId, { op: 'exists', xpath: where.xpath });
  },

  async GetElementLayerByPos(args) {
    const found = await elementAtPoint(Number(args.posX), Number(args.posY), { attrs: [] });
    return { layers: found.layers };
  },

  async GetElementInfoByPos(args) {
    await restoreHighlight();
    const attrs = Array.isArray(args.attrs) ? args.attrs.map(String) : [];
    const found = await elementAtPoint(Number(args.posX), Number(args.posY), { attrs, highlight: true });
    lastHighlight = { tabId: found.tab.id, frameId: found.frameId };
    return Object.assign({}, found.facts, { layers: found.layers });
  },

  async RestoreElementStyleByLayer(args) {
    await elementCall(args.layers, 'restore', {});
    lastHighlight = null;
    return {};
  },

  Click: action('Click'),
  RightClick: action('RightClick'),
  DoubleClick: action('DoubleClick'),
  Focus: action('Focus'),
  Checked: action('Checked'),
  Select: action('Select'),
  SetText: action('SetText'),

  async CreateScreenshot() {
    const started = Date.now();
    const tab = await currentTab();
    const img = await screenshotNow(tab);
    if (!img) throw new CommandError('the visible tab cannot be captured');
    return { img, cost: Date.now() - started };
  },

  async CloseTab(args) {
    const byTitle = typeof args.title === 'string' && args.title !== '';
    const wanted = byTitle ? args.title : String(args.url || '');
    const mode = Number(args.match) || 0;
    const tabs = (await chrome.tabs.query({})).filter((tab) => matches(byTitle ? tab.title : tab.url, wanted, mode));
    if (!tabs.length) throw new CommandError('no tab matches: ' + wanted);
    await chrome.tabs.remove(tabs.map((tab) => tab.id));
    return { closed: tabs.length };
  },

  async SetZoom(args) {
    const tab = await currentTab();
    await chrome.tabs.setZoom(tab.id, Number(args.zoomFactor) || 1.0);
    return {};
  },

  async SetWindowState(args) {
    const tab = await currentTab();
    await chrome.windows.update(tab.windowId, { state: String(args.windowState || 'normal') });
    return {};
  },

  async GetCurrentTabInfo() {
    const tab = await currentTab(true);
    return { title: tab.title || '', url: tab.url || '', status: tab.status || '' };
  },

  async HandleJavaScriptDialog(args) {
    const tab = await currentTab();
    const params = { accept: args.accept === true };
    if (typeof args.promptText === 'string') params.promptText = args.promptText;
    await debuggerCommand(tab.id, 'Page.handleJavaScriptDialog', params);
    return {};
  },

  // The record of the trusted press at a screen point (within two pixels, at most two
  // seconds old), waiting briefly for it to arrive; found false when there is none.
  async GetPressInfo(args) {
    const kept = await waitForPress(Number(args.posX), Number(args.posY));
    if (!kept) return { found: false };
    const { pending, ...record } = kept.record;
    await settled(pending);
    return Object.assign({ found: true }, record);
  },

  // The screenshot taken at a press, by the record's "shot".
  async GetPressScreenshot(args) {
    const shot = pressShots.get(Number(args.shot));
    if (!shot) throw new CommandError('no screenshot of that press');
    pressShots.delete(Number(args.shot));
    return { img: await shot.screenshot };
  },

  // Watches the field or list at the layers: later press records carry its value and text.
  async WatchElement(args) {
    const { where } = await elementCall(args.layers, 'watch', { layers: args.layers });
    watchedElement = { tabId: where.tab.id, layers: args.layers, value: null, text: null };
    return {};
  },

  // The watched element's last reported value and text, and the end of the watch.
  async GetWatchedValue() {
    const watched = watchedElement;
    watchedElement = null;
    if (!watched) return {};
    await settled(watched.pending);
    return { layers: watched.layers, value: watched.value, text: watched.text };
  },

  // Where the top viewport lies on the screen, for real pointer input: the window's
  // bounds, the page's zoom and pixel ratio, and the origin seen by the last real
  // pointer event when there was one.
  async GetViewportInfo() {
    const tab = await pageTab();
    const [win, zoom, page] = await Promise.all([
      chrome.windows.get(tab.windowId),
      chrome.tabs.getZoom(tab.id),
      frameCall(tab.id, 0, { op: 'viewport' }),
    ]);
    const chromeHeight = Math.max(0, page.outerHeight - page.innerHeight * zoom);
    const chromeWidth = Math.max(0, page.outerWidth - page.innerWidth * zoom);
    const estimate = { x: win.left + chromeWidth / 2, y: win.top + chromeHeight - chromeWidth / 2 };
    const origin = page.pointerOrigin || estimate;
    return {
      viewportX: origin.x,
      viewportY: origin.y,
      originSource: page.pointerOrigin ? 'pointer' : 'estimate',
      devicePixelRatio: page.devicePixelRatio,
      zoom,
      viewportWidth: page.innerWidth,
      viewportHeight: page.innerHeight,
      windowLeft: win.left,
      windowTop: win.top,
      windowWidth: win.width,
      windowHeight: win.height,
      windowState: win.state,
    };
  },
};

attachAll();
connect();
