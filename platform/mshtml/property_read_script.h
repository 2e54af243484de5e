#pragma once
// The page-side reader behind IVlElementProperties, for our own page functions that read
// the same names of many elements in one call: statements defining `reader(name)` and
// `read(el, name)`.
// Reads one name of an element: a markup attribute ("@alt") or a path of script properties
// ("style.color"); only texts, numbers and booleans come back, anything else as null.
// `reader(name)` makes the reader of one name once, for reading it from many elements.
#define VL_READ_ONE                                                                        \
  "const reader=n=>{const at=n[0]==='@'?n.slice(1):null,path=at===null?n.split('.'):null;" \
  "return el=>{let v;try{if(at!==null)v=el.getAttribute(at);"                              \
  "else{v=el;for(let i=0;i<path.length&&v!=null;++i)v=v[path[i]]}}catch(e){v=null}"        \
  "const t=typeof v;return t==='string'||t==='number'||t==='boolean'?v:null}};"            \
  "const read=(el,n)=>reader(n)(el);"
