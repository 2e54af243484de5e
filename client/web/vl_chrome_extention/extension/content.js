// One document's share of the extension's work: it finds elements by XPath, reports
// their facts and acts on them. The service worker walks the frames of a layer path
// and sends each frame the part that concerns it.
(() => {
  'use strict';
  if (globalThis.__vlContentLoaded) return;
  globalThis.__vlContentLoaded = true;

  const XHTML = 'http://www.w3.org/1999/xhtml';
  // The pick's mark: drawn inside the element, so that one filling the viewport shows it
  // too, and laid over whatever the page's rules say.
  const HIGHLIGHT = [['outline', '2px solid #ff0000'], ['outline-offset', '-2px']];
  const NOT_REALIZE = 'not realize';
  const highlighted = new Map();  // element -> its own style attribute before highlighting (null: none)
  let pointerOrigin = null;       // screen position of the top viewport, seen from a real pointer event
  let workerPort = null;          // the lasting port to the worker, while there is one
  let reportedOrigin = null;      // what this frame last told the top frame of its place

  // A frame's pointer event tells where the top viewport lies as well, when every frame
  // between is of the same origin: this frame's viewport on the screen, less the place of
  // each frame's content box in its parent's viewport.
  function topViewportOrigin(event) {
    let x = event.screenX - event.clientX;
    let y = event.screenY - event.clientY;
    try {
      for (let w = window; w !== w.top; w = w.parent) {
        const frame = w.frameElement;  // null across origins
        if (!frame) return null;
        const box = frame.getBoundingClientRect();
        const style = frame.ownerDocument.defaultView.getComputedStyle(frame);
        x -= box.left + frame.clientLeft + (parseFloat(style.paddingLeft) || 0);
        y -= box.top + frame.clientTop + (parseFloat(style.paddingTop) || 0);
      }
    } catch (e) {
      return null;
    }
    return { x, y };
  }

  addEventListener('mousemove', (event) => {
    if (!event.isTrusted) return;
    if (window === window.top) {
      pointerOrigin = { x: event.screenX - event.clientX, y: event.screenY - event.clientY };
      return;
    }
    // Over a frame the top document sees no move: the worker passes the place on to it.
    const origin = topViewportOrigin(event);
    if (!origin || !workerPort) return;
    if (reportedOrigin && reportedOrigin.x === origin.x && reportedOrigin.y === origin.y) return;
    reportedOrigin = origin;
    workerPort.postMessage({ pointerOrigin: origin });
  }, { capture: true, passive: true });

  class CommandError extends Error {}
  class NotFoundError extends CommandError {}

  // ---- locating --------------------------------------------------------------------

  function evaluate(xpath) {
    let result;
    try {
      result = document.evaluate(xpath, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null);
    } catch (e) {
      throw new CommandError('invalid xpath: ' + xpath);
    }
    let node = result.singleNodeValue;
    if (node && node.nodeType !== Node.ELEMENT_NODE) node = node.parentElement;
    return node;
  }

  function mustFind(xpath) {
    const element = evaluate(xpath);
    if (!element) throw new NotFoundError('element not found: ' + xpath);
    return element;
  }

  function nameTest(element) {
    return element.namespaceURI === XHTML ? element.localName : `*[local-name()='${element.localName}']`;
  }

  function sameKind(a, b) {
    return a.localName === b.localName && a.namespaceURI === b.namespaceURI;
  }

  // A path that finds the element again: by its id when that is unique and needs no
  // quoting, else by position from the document element.
  function xpathOf(element) {
    const id = element.id;
    if (id && !/['"]/.test(id)) {
      const doc = element.ownerDocument;
      const count = doc.evaluate(`count(//*[@id='${id}'])`, doc, null, XPathResult.NUMBER_TYPE, null);
      if (count.numberValue === 1) return `//${nameTest(element)}[@id='${id}']`;
    }
    const steps = [];
    for (let node = element; node && node.nodeType === Node.ELEMENT_NODE; node = node.parentElement) {
      let index = 1;
      for (let sibling = node.previousElementSibling; sibling; sibling = sibling.previousElementSibling) {
        if (sameKind(sibling, node)) index++;
      }
      steps.unshift(`${nameTest(node)}[${index}]`);
    }
    return '/' + steps.join('/');
  }

  function isFrame(element) {
    return element.localName === 'iframe' || element.localName === 'frame';
  }

  // The frame's content box in this document's viewport.
  function frameContentOrigin(frame) {
    const rect = frame.getBoundingClientRect();
    const style = getComputedStyle(frame);
    return {
      x: rect.left + frame.clientLeft + parseFloat(style.paddingLeft || '0'),
      y: rect.top + frame.clientTop + parseFloat(style.paddingTop || '0'),
    };
  }

  // The worker learns a frame's id from the frame itself: the frame's content script
  // answers the probe posted to it with the worker's token.
  function frameStep(frame, token) {
    if (!frame.contentWindow) throw new NotFoundError('frame has no document: ' + xpathOf(frame));
    frame.contentWindow.postMessage({ __vlProbe: token }, '*');
    const origin = frameContentOrigin(frame);
    return { x: origin.x, y: origin.y, xpath: xpathOf(frame) };
  }

  addEventListener('message', (event) => {
    const data = event.data;
    if (event.source !== window.parent || window.parent === window || !data || typeof data.__vlProbe !== 'string') return;
    event.stopImmediatePropagation();
    chrome.runtime.sendMessage({ vlProbe: data.__vlProbe });
  }, true);

  // ---- element facts ---------------------------------------------------------------

  function lastSegment(text) {
    const slash = text.lastIndexOf('/');
    return slash < 0 ? text : text.slice(slash + 1);
  }

  function attribute(element, name) {
    const value = element.getAttribute(name);
    return value === null ? '' : value;
  }

  function isTag(element, ...names) {
    return element.namespaceURI === XHTML && names.includes(element.localName);
  }

  function isTextInput(element) {
    return isTag(element, 'textarea') || (isTag(element, 'input') && !['checkbox', 'radio', 'file', 'button', 'submit',
      'reset', 'image', 'hidden', 'color', 'range'].includes(element.type));
  }

  function optionTexts(select, pick) {
    return Array.from(select.options).filter(pick).map((option) => option.text + ';').join('');
  }

  function innerText(element) {
    return typeof element.innerText === 'string' ? element.innerText : element.textContent || '';
  }

  function source(element) {
    if (isTag(element, 'img', 'input', 'iframe', 'frame')) return element.src || '';
    return null;
  }

  function frameDocument(element) {
    try {
      return isFrame(element) ? element.contentDocument : element.ownerDocument;
    } catch (e) {
      return null;  // another origin
    }
  }

  // The answers for attribute names; an unknown name is read with getAttribute, and
  // null means that the element does not have it.
  const FACTS = {
    'html tag': (e) => e.localName,
    'type': (e) => (isTag(e, 'input', 'button', 'select', 'textarea') ? e.type : attribute(e, 'type')),
    'abs_x': (e, at) => e.getBoundingClientRect().left + at.x,
    'abs_y': (e, at) => e.getBoundingClientRect().top + at.y,
    'x': (e) => e.getBoundingClientRect().left + scrollX,
    'y': (e) => e.getBoundingClientRect().top + scrollY,
    'width': (e) => e.getBoundingClientRect().width,
    'height': (e) => e.getBoundingClientRect().height,
    'class': (e) => attribute(e, 'class'),
    'id': (e) => e.id,
    'html id': (e) => e.id,
    'innerhtml': (e) => e.innerHTML,
    'outerhtml': (e) => e.outerHTML,
    'innertext': (e) => innerText(e),
    'outertext': (e) => (typeof e.outerText === 'string' ? e.outerText : innerText(e)),
    'alt': (e) => attribute(e, 'alt'),
    'target': (e) => attribute(e, 'target'),
    'name': (e) => attribute(e, 'name'),
    'default value': (e) => (typeof e.defaultValue === 'string' ? e.defaultValue : ''),
    'text': (e) => {
      if (isTag(e, 'table')) return attribute(e, 'summary');
      if (isTag(e, 'input', 'textarea')) return e.value;
      if (isTag(e, 'select')) return e.selectedIndex >= 0 ? e.options[e.selectedIndex].text : '';
      return innerText(e);
    },
    'value': (e) => (isTag(e, 'input', 'textarea', 'select', 'button', 'option') ? e.value : attribute(e, 'value')),
    'visible': (e) => (e.style ? e.style.visibility : ''),
    'background color': (e) => (e.style ? e.style.backgroundColor : NOT_REALIZE),
    'color': (e) => (e.style ? e.style.color : ''),
    'font': (e) => (e.style ? e.style.font : ''),
    'coords': (e) => (isTag(e, 'area') ? e.coords : ''),
    'checked': (e) => (isTag(e, 'input') ? e.checked : null),
    'max length': (e) => (isTag(e, 'input', 'textarea') ? String(e.maxLength) : NOT_REALIZE),
    'readonly': (e) => (isTag(e, 'input', 'textarea') ? (e.readOnly ? 'yes' : 'no') : NOT_REALIZE),
    'rows': (e) => {
      if (isTag(e, 'textarea')) return String(e.rows);
      if (isTag(e, 'table')) return String(e.rows.length);
      return '0';
    },
    'disabled': (e) => (isTag(e, 'input', 'button', 'select', 'textarea') ? (e.disabled ? 'yes' : 'no') : NOT_REALIZE),
    'url': (e) => {
      const doc = frameDocument(e);
      return doc ? doc.URL : '';
    },
    'title': (e) => {
      const doc = frameDocument(e);
      return doc ? doc.title : '';
    },
    'file name': (e) => (isTag(e, 'img') ? lastSegment(e.src.split('?')[0]) : NOT_REALIZE),
    'href': (e) => {
      if (isTag(e, 'input') && e.type === 'image') return lastSegment(e.src);
      if (isTag(e, 'a', 'area')) return lastSegment(e.href);
      if (isTag(e, 'img')) return lastSegment(e.src);
      return NOT_REALIZE;
    },
    'image type': (e) => {
      if (isTag(e, 'input')) return e.type;
      if (isTag(e, 'img')) {
        const name = lastSegment(e.src.split('?')[0]);
        const dot = name.lastIndexOf('.');
        return dot < 0 ? '' : name.slice(dot + 1);
      }
      return NOT_REALIZE;
    },
    'src': (e) => {
      const value = source(e);
      return value === null ? NOT_REALIZE : value;
    },
    'shortsrc': (e) => {
      const value = source(e);
      return value === null ? NOT_REALIZE : value.split('?')[0];
    },
    'all items': (e) => (isTag(e, 'select') ? optionTexts(e, () => true) : NOT_REALIZE),
    'items count': (e) => (isTag(e, 'select') ? String(e.length) : NOT_REALIZE),
    'select type': (e) => (isTag(e, 'select') ? e.type : NOT_REALIZE),
    'selected item index': (e) => (isTag(e, 'select') ? String(e.selectedIndex) : NOT_REALIZE),
    'selected items count': (e) => (isTag(e, 'select') ? String(e.selectedOptions.length) : NOT_REALIZE),
    'selection': (e) => (isTag(e, 'select') ? optionTexts(e, (o) => o.selected) : NOT_REALIZE),
    'visible items': (e) => (isTag(e, 'select') ? optionTexts(e, (o) => o.style.visibility === 'visible') : NOT_REALIZE),
    'event': () => '0',
    'bindlen': () => '0',
    'map name': () => NOT_REALIZE,
    'kind': () => NOT_REALIZE,
    'column names': () => NOT_REALIZE,
  };

  function facts(element, names, at, framePath) {
    const resp = {};
    for (const name of names) {
      if (name === 'xpath') {
        resp.xpath = framePath.concat([xpathOf(element)]);
      } else if (Object.prototype.hasOwnProperty.call(FACTS, name)) {
        resp[name] = FACTS[name](element, at);
      } else {
        resp[name] = element.getAttribute(name);
      }
    }
    return resp;
  }

  // ---- acting ----------------------------------------------------------------------

  function bringIntoView(element) {
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  function mouse(element, type, button, detail) {
    const rect = element.getBoundingClientRect();
    const init = {
      bubbles: true, cancelable: true, composed: true, view: window, button, detail,
      buttons: type === 'mousedown' ? (button === 2 ? 2 : 1) : 0,
      clientX: rect.left + rect.width / 2, clientY: rect.top + rect.height / 2,
    };
    const Event = type.startsWith('pointer') ? PointerEvent : MouseEvent;
    element.dispatchEvent(new Event(type, init));
  }

  function press(element, button, detail) {
    mouse(element, 'pointerdown', button, detail);
    mouse(element, 'mousedown', button, detail);
    if (button === 0 && typeof element.focus === 'function') element.focus({ preventScroll: true });
    mouse(element, 'pointerup', button, detail);
    mouse(element, 'mouseup', button, detail);
  }

  function click(element) {
    press(element, 0, 1);
    element.click();
  }

  function fire(element, ...types) {
    for (const type of types) element.dispatchEvent(new Event(type, { bubbles: true }));
  }

  // Sets a control's value the way typing does, so that page frameworks see it.
  function setValue(element, text) {
    const prototype = Object.getPrototypeOf(element);
    const descriptor = Object.getOwnPropertyDescriptor(prototype, 'value');
    if (descriptor && descriptor.set) descriptor.set.call(element, text);
    else element.value = text;
    fire(element, 'input', 'change');
  }

  // Each action is checked first and carried out after the reply has gone: a page
  // handler may open a JavaScript dialog, which holds the page until it is answered.
  const ACTIONS = {
    Click: (e) => () => { bringIntoView(e); click(e); },
    DoubleClick: (e) => () => {
      bringIntoView(e);
      click(e);
      press(e, 0, 2);
      e.click();
      mouse(e, 'dblclick', 0, 2);
    },
    RightClick: (e) => () => {
      bringIntoView(e);
      press(e, 2, 1);
      mouse(e, 'contextmenu', 2, 1);
    },
    Focus: (e) => {
      bringIntoView(e);
      if (typeof e.focus === 'function') e.focus({ preventScroll: true });
      return null;
    },
    Checked: (e, args) => {
      if (!isTag(e, 'input') || (e.type !== 'checkbox' && e.type !== 'radio')) {
        throw new CommandError('element is not a check box or radio button');
      }
      const wanted = Boolean(args.checked);
      return () => {
        if (e.checked !== wanted) click(e);
        if (e.checked !== wanted) {
          e.checked = wanted;
          fire(e, 'input', 'change');
        }
      };
    },
    Select: (e, args) => {
      const text = String(args.text ?? '');
      if (isTag(e, 'select')) {
        const options = Array.from(e.options);
        const option = options.find((o) => o.text.trim() === text.trim()) || options.find((o) => o.value === text);
        if (!option) throw new CommandError('no option: ' + text);
        return () => {
          e.focus({ preventScroll: true });
          option.selected = true;
          fire(e, 'input', 'change');
        };
      }
      if (isTag(e, 'input') && (e.type === 'radio' || e.type === 'checkbox')) return () => click(e);
      throw new CommandError('element is not a list');
    },
    SetText: (e, args) => {
      const text = String(args.text ?? '');
      if (isTag(e, 'input') && e.type === 'file') return { fileInput: markFileInput(e) };
      if (isTag(e, 'input', 'textarea')) {
        if (e.disabled || e.readOnly) throw new CommandError('element is not editable');
        return () => {
          e.focus({ preventScroll: true });
          setValue(e, text);
        };
      }
      if (isTag(e, 'select')) return ACTIONS.Select(e, args);
      if (e.isContentEditable) {
        return () => {
          e.focus({ preventScroll: true });
          e.textContent = text;
          fire(e, 'input');
        };
      }
      throw new CommandError('element does not take text');
    },
  };

  // A file input takes files only from the browser itself: mark it for the worker,
  // which sets the files through the debugger.
  function markFileInput(element) {
    const marker = 'vl' + Math.random().toString(36).slice(2);
    element.setAttribute('data-vl-file', marker);
    return marker;
  }

  function highlight(element) {
    restoreAll();
    highlighted.set(element, element.getAttribute('style'));
    for (const [name, value] of HIGHLIGHT) element.style.setProperty(name, value, 'important');
  }

  function restore(element) {
    if (!highlighted.has(element)) return;
    // The attribute as it was puts the element back exactly.
    const saved = highlighted.get(element);
    if (saved === null) element.removeAttribute('style');
    else element.setAttribute('style', saved);
    highlighted.delete(element);
  }

  function restoreAll() {
    for (const element of Array.from(highlighted.keys())) restore(element);
  }

  // ---- press records ------------------------------------------------------------------

  // What the recorder needs of a pressed element, noted before any page handler runs:
  // the page may toggle, navigate, open a dialog or drop the element right after.
  const PRESS_FACTS = ['html tag', 'type', 'outertext', 'innertext', 'text', 'value', 'name', 'id', 'class', 'href',
    'alt', 'title', 'url', 'src', 'target', 'default value', 'readonly', 'disabled', 'max length', 'all items',
    'items count', 'selection', 'selected item index'];
  let watched = null;  // {element, layers} of the field or list the recorder armed

  // The element's layers from the top document down, and the offset of this frame's
  // viewport in the top one; null inside a frame of another origin.
  function framePlacement() {
    const layers = [];
    const at = { x: 0, y: 0 };
    for (let win = window; win !== win.top; win = win.parent) {
      let frame;
      try {
        frame = win.frameElement;
      } catch (e) {
        frame = null;
      }
      if (!frame) return null;
      const origin = frameContentOrigin(frame);
      at.x += origin.x;
      at.y += origin.y;
      layers.unshift(xpathOf(frame));
    }
    return { layers, at };
  }

  function pressFacts(element, at, layers) {
    const info = {};
    for (const name of PRESS_FACTS) {
      try {
        const value = FACTS[name](element, at);
        if (value !== null && value !== undefined) info[name] = String(value);
      } catch (e) {
        // a fact this element cannot give stays out
      }
    }
    info.xpath = layers;
    return info;
  }

  function pressRecord(element, event) {
    const placement = framePlacement();
    if (!placement) return null;
    const rect = element.getBoundingClientRect();
    const layers = placement.layers.concat([xpathOf(element)]);
    const info = pressFacts(element, placement.at, layers);
    // The innermost frame's own facts, for the frame level of the element's description.
    const frameInfo = window === window.top ? null : pressFacts(window.frameElement, { x: 0, y: 0 }, placement.layers);
    return {
      frameInfo,
      devicePixelRatio: window.devicePixelRatio,
      layers,
      tag: element.localName,
      type: FACTS.type(element),
      rect: { x: rect.left + placement.at.x, y: rect.top + placement.at.y, width: rect.width, height: rect.height },
      screenX: event.screenX,
      screenY: event.screenY,
      value: FACTS.value(element),
      text: FACTS.text(element),
      checked: isTag(element, 'input') ? element.checked : null,
      fileInput: isTag(element, 'input') && element.type === 'file',
      info,
    };
  }

  addEventListener('pointerdown', (event) => {
    if (!event.isTrusted || event.button !== 0) return;
    const element = event.composedPath().find((node) => node.nodeType === Node.ELEMENT_NODE) || event.target;
    if (!element || element.nodeType !== Node.ELEMENT_NODE) return;
    try {
      const record = pressRecord(element, event);
      if (record) chrome.runtime.sendMessage({ vlPress: record }).catch(() => {});
    } catch (e) {
      // the extension has gone
    }
  }, { capture: true, passive: true });

  // The armed field's or list's value and text, reported as they change; a file input
  // reports the path the user chose.
  function reportWatched(event) {
    if (!event.isTrusted || !watched || event.target !== watched.element) return;
    const element = watched.element;
    const report = { layers: watched.layers, value: FACTS.value(element), text: FACTS.text(element) };
    if (isTag(element, 'input') && element.type === 'file') {
      // The worker reads the chosen file's path through the browser, once it is chosen.
      if (event.type !== 'change') return;
      report.fileMarker = markFileInput(element);
    }
    try {
      chrome.runtime.sendMessage({ vlWatched: report }).catch(() => {});
    } catch (e) {
      // the extension has gone
    }
  }
  addEventListener('input', reportWatched, { capture: true, passive: true });
  addEventListener('change', reportWatched, { capture: true, passive: true });

  // ---- messages from the worker -----------------------------------------------------

  const OPS = {
    // The frame that a layer locates: its frame id and content origin.
    frame: (m) => {
      const element = mustFind(m.xpath);
      if (!isFrame(element)) throw new NotFoundError('layer is not a frame: ' + m.xpath);
      return frameStep(element, m.token);
    },
    exists: (m) => {
      const element = evaluate(m.xpath);
      return { exists: Boolean(element) };
    },
    info: (m) => facts(mustFind(m.xpath), m.attrs || [], m.at, m.framePath || []),
    act: (m) => {
      const element = mustFind(m.xpath);
      if (!Object.prototype.hasOwnProperty.call(ACTIONS, m.call)) throw new CommandError('unknown action: ' + m.call);
      const action = ACTIONS[m.call](element, m.args || {});
      if (typeof action === 'function') return { later: action };
      return action || {};
    },
    // What lies under a point of this frame's viewport: a frame to descend into, or the element.
    point: (m) => {
      const element = document.elementFromPoint(m.x, m.y);
      if (!element) throw new CommandError('no element at the point');
      if (isFrame(element) && element.contentWindow) {
        const step = frameStep(element, m.token);
        return { frame: step, x: m.x - step.x, y: m.y - step.y };
      }
      if (m.highlight) highlight(element);
      const resp = facts(element, m.attrs || [], m.at, m.framePath || []);
      resp.xpath = xpathOf(element);
      return resp;
    },
    restore: (m) => {
      if (m.xpath) restore(mustFind(m.xpath));
      else restoreAll();
      return {};
    },
    unmark: (m) => {
      const element = document.querySelector(`[data-vl-file="${m.marker}"]`);
      if (element) {
        element.removeAttribute('data-vl-file');
        if (!m.quiet) fire(element, 'input', 'change');
      }
      return {};
    },
    // Reports the value of the element at `xpath` as it changes, until another is watched.
    watch: (m) => {
      watched = { element: mustFind(m.xpath), layers: m.layers };
      return {};
    },
    viewport: () => ({
      devicePixelRatio: window.devicePixelRatio,
      innerWidth: window.innerWidth,
      innerHeight: window.innerHeight,
      outerWidth: window.outerWidth,
      outerHeight: window.outerHeight,
      screenX: window.screenX,
      screenY: window.screenY,
      pointerOrigin,
    }),
    // The top viewport's place as a frame of this page saw it under the pointer.
    pointerOriginFromFrame: (m) => {
      if (window === window.top && Number.isFinite(m.x) && Number.isFinite(m.y)) pointerOrigin = { x: m.x, y: m.y };
      return {};
    },
  };

  // Carries out one operation of the worker: the answer, and the action to run after
  // the answer has gone.
  function handle(message) {
    try {
      if (!Object.prototype.hasOwnProperty.call(OPS, message.op)) throw new CommandError('unknown operation: ' + message.op);
      const op = OPS[message.op];
      const result = op(message);
      let later = null;
      if (result && typeof result.later === 'function') {
        later = result.later;
        delete result.later;
      }
      return { answer: { ok: true, result }, later };
    } catch (e) {
      return {
        answer: {
          ok: false,
          notFound: e instanceof NotFoundError,
          message: e instanceof CommandError ? e.message : String((e && e.message) || e),
        },
        later: null,
      };
    }
  }

  function runLater(later) {
    if (!later) return;
    queueMicrotask(() => {
      try {
        later();
      } catch (e) {
        console.warn('vantrel: action failed', e);
      }
    });
  }

  // A lasting port to the worker carries its operations; a worker that restarts is
  // connected to again. One-off messages reach the script as well (the worker uses them
  // while a frame has no port yet).
  function connectPort() {
    let port;
    try {
      port = chrome.runtime.connect({ name: 'vl-frame' });
    } catch (e) {
      return;  // the extension has gone
    }
    workerPort = port;
    port.onMessage.addListener((message) => {
      const { answer, later } = handle(message);
      answer.id = message.id;
      port.postMessage(answer);
      runLater(later);
    });
    port.onDisconnect.addListener(() => {
      if (workerPort === port) workerPort = null;
      reportedOrigin = null;  // a new worker has not heard it
      setTimeout(connectPort, 100);
    });
  }
  connectPort();

  chrome.runtime.onMessage.addListener((message, sender, sendResponse) => {
    if (!message || message.vl !== 1) return false;
    const { answer, later } = handle(message);
    sendResponse(answer);
    runLater(later);
    return false;
  });
})();
