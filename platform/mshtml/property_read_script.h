#pragma once
// The page-side reader behind IVlElementProperties, for our own page functions that read
// the same names of many elements in one call: a statement defining `read(el, name)`.
// Reads one name of an element: a markup attribute ("@alt") or a path of script properties
// ("style.color"); only texts, numbers and booleans come back, anything else as null.
#define VL_READ_ONE                                                \
  "const read=(el,n)=>{let v;try{"                                 \
  "v=n[0]==='@'?el.getAttribute(n.slice(1)):"                      \
  "n.split('.').reduce((o,k)=>o==null?o:o[k],el)}catch(e){v=null}" \
  "const t=typeof v;return t==='string'||t==='number'||t==='boolean'?v:null};"
