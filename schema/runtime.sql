-- The runtime's own catalogue.
--
-- sysobjects: one row, the FROM of statements that only compute values ("select getdate ( ) from
-- sysobjects"). It must keep exactly one row, or such a singleton SELECT fails on many rows.
CREATE TABLE sysobjects (
    id integer NOT NULL,
    name varchar(128) NOT NULL,
    type char(2) NOT NULL,
    PRIMARY KEY (id)
);

INSERT INTO sysobjects (id, name, type) VALUES (1, 'sysobjects', 'S');
