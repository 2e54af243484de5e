#pragma once
// The script every page of CWebPageWindow gets at document start: it reports the page's events
// to the window (message handler "vlPage", one JSON text per message) and offers the window
// the calls that set texts, styles and values.
static const char kWebBridgeScript[] = R"JS(
(function () {
  if (window.__vlBridge) return;
  function post(message) {
    var port = window.vlPage || (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vlPage);
    if (port) port.postMessage(JSON.stringify(message));
  }
  function isCheck(el) {
    var t = (el.type || '').toLowerCase();
    return el.tagName === 'INPUT' && (t === 'checkbox' || t === 'radio');
  }
  function valueOf(el) {
    if (isCheck(el)) return el.checked ? 'true' : 'false';
    if (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT') return String(el.value);
    return el.textContent || '';
  }
  function values() {
    var out = {};
    var all = document.querySelectorAll('[id]');
    for (var i = 0; i < all.length; ++i) if (!(all[i].id in out)) out[all[i].id] = valueOf(all[i]);
    return out;
  }
  function isButton(el) {
    if (el.tagName === 'BUTTON') return true;
    if (el.tagName !== 'INPUT') return false;
    var t = (el.type || '').toLowerCase();
    return t === 'button' || t === 'submit' || t === 'reset' || t === 'image' || t === 'checkbox' || t === 'radio';
  }
  function describe(kind, el) {
    return { kind: kind, id: el.getAttribute('id') || '', name: el.getAttribute('name') || '',
             tag: el.tagName.toLowerCase(), value: valueOf(el) };
  }
  function find(attribute, key) {
    var all = document.getElementsByTagName('*');
    for (var i = 0; i < all.length; ++i) if (all[i].getAttribute(attribute) === key) return all[i];
    return null;
  }
  document.addEventListener('click', function (e) {
    for (var el = e.target; el && el.nodeType === 1; el = el.parentElement) {
      if (el.tagName === 'A') {
        e.preventDefault();  // links never navigate: the window decides
        var link = describe('click', el);
        link.type = 128; link.value = el.getAttribute('href') || ''; link.values = values();
        post(link);
        return;
      }
      if (isButton(el)) {
        if (!isCheck(el)) e.preventDefault();  // no form is ever submitted
        var click = describe('click', el);
        click.type = 0; click.values = values();
        post(click);
        return;
      }
    }
  }, true);
  document.addEventListener('mousedown', function (e) {
    if (e.button !== 0) return;
    post({ kind: 'press', x: e.clientX, y: e.clientY, tag: e.target.tagName ? e.target.tagName.toLowerCase() : '' });
  }, true);
  document.addEventListener('mousemove', function (e) {
    if (!(e.buttons & 1)) return;
    post({ kind: 'move', x: e.clientX, y: e.clientY, left: true, tag: e.target.tagName ? e.target.tagName.toLowerCase() : '' });
  }, true);
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') post({ kind: 'escape' });
  }, true);
  function report() { post({ kind: 'values', values: values() }); }
  document.addEventListener('input', report, true);
  document.addEventListener('change', report, true);
  document.addEventListener('DOMContentLoaded', function () { post({ kind: 'loaded', values: values() }); });
  window.__vlBridge = {
    text: function (attribute, key, text) { var el = find(attribute, key); if (el) el.textContent = text; },
    style: function (attribute, key, property, value) { var el = find(attribute, key); if (el) el.style.setProperty(property, value); },
    value: function (attribute, key, value) {
      var el = find(attribute, key);
      if (!el) return;
      if (isCheck(el)) el.checked = (value === 'true'); else el.value = value;
      report();
    }
  };
})();
)JS";
