-- System items. The backup window keeps the row "bauck": the folder and the date of the last backup
-- made with the database's own tool; it creates the row when it is missing.
CREATE TABLE sys_item (
    item_id varchar(20) NOT NULL PRIMARY KEY,
    memo varchar(255) NULL,
    usedate date NULL
);
